// The party membership dialog: the three parties of the base record, picked from their code
// table, and the date of joining the first; saving writes the date and the party text of the
// field it was opened for, closing puts the four fields back. It works on the current document.
#pragma once

#include <QDialog>

class QPushButton;

namespace osmir {
class TFieldInfo;
} // namespace osmir

namespace osmir::ui {

class TButtonEdit;

class TfrmRdsj : public QDialog {
    Q_OBJECT

public:
    // Binds the boxes to the base record's party fields of the current document.
    explicit TfrmRdsj(QWidget* parent = nullptr);
    // Unbinds them.
    ~TfrmRdsj() override;
    TfrmRdsj(const TfrmRdsj&) = delete;
    TfrmRdsj& operator=(const TfrmRdsj&) = delete;

    // Prepare, then shows the dialog modally; true when the user saved.
    bool Execute(TFieldInfo& field);
    // Execute up to the showing: the four fields shown in their boxes, which runs the boxes'
    // change rules on them.
    void Prepare(TFieldInfo& field);
    bool Confirmed() const { return confirmed_; }

    void btnOKClick();
    void btnCancelClick();
    // Escape and the window's close button close as "关闭(&Q)" does.
    void reject() override;

private:
    void FirstPartyChanged();
    void OtherPartyChanged(TButtonEdit& box);

    QWidget* pnlMain_;
    TButtonEdit* firstParty_;
    TButtonEdit* joined_;
    TButtonEdit* secondParty_;
    TButtonEdit* thirdParty_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;

    TFieldInfo* field_ = nullptr;
    bool confirmed_ = false;
};

} // namespace osmir::ui
