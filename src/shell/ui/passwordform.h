// The password change dialog: the old password once, the new one twice.
#pragma once

#include "shell/passwordchange.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace osmir {
class TdtmSQL;
} // namespace osmir

namespace osmir::ui {

class TfrmPassword : public QDialog {
    Q_OBJECT

public:
    // Changes the password of the 'admin' account of module, which must outlive the dialog.
    explicit TfrmPassword(TdtmSQL& module, QWidget* parent = nullptr);

private:
    void btnOKClick();
    void btnCancelClick();
    QLineEdit* Edit(TPasswordChangeField field) const;

    TdtmSQL& module_;
    QLineEdit* oldPasswordEdit_;
    QLineEdit* newPasswordEdit_;
    QLineEdit* newPasswordAgainEdit_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

} // namespace osmir::ui
