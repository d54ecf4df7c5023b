// The login form: the one password, typed before the main window appears.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace osmir {
class AppPaths;
class TdtmSQL;
} // namespace osmir

namespace osmir::ui {

class TfrmLogin : public QDialog {
    Q_OBJECT

public:
    // The background is Img/login.jpg of the program folder. The form checks the password with
    // module, which must outlive it.
    TfrmLogin(const AppPaths& paths, TdtmSQL& module, QWidget* parent = nullptr);

    // Clears the result, shows the form modally until a correct password was entered or the
    // operator cancelled, and returns whether the password was accepted. Attempts are unlimited.
    bool Execute();
    // Whether a correct password was entered since the form was last executed.
    bool PasswordAccepted() const { return passwordAccepted_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnEnterClick();
    void btnCancelClick();

    TdtmSQL& module_;
    bool passwordAccepted_ = false;
    QLabel* background_;
    QLabel* passwordLabel_;
    QLineEdit* passwordEdit_;
    QPushButton* enterButton_;
    QPushButton* cancelButton_;
};

} // namespace osmir::ui
