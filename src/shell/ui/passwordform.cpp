// The password change dialog: the old password once, the new one twice.
#include "shell/ui/passwordform.h"

#include "base/ui/formbutton.h"
#include "base/ui/prompter.h"
#include "datamodule/dtmsql.h"
#include "shell/ui/passwordedit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace osmir::ui {

namespace {

// Takes the three typed texts, lets CheckPasswordChange judge them and, when nothing is refused,
// gives the old and new password to StoreNewPassword. A refusal or a failure is reported in a
// message box and leaves the dialog open with the texts as typed; a refusal also moves the focus
// to the edit it names. Only a successful store ends in accept(), while the cancel button rejects
// without storing anything.
constexpr QSize kDialogSize(272, 156);

} // namespace

// Qt's default tab order follows the order of creation, here that of the member declarations: the
// three edits from old to repeated, then save, then close.
TfrmPassword::TfrmPassword(TdtmSQL& module, QWidget* parent)
    : QDialog(parent), module_(module),
      oldPasswordEdit_(CreatePasswordEdit(this, QStringLiteral("btn_Oldpassword"))),
      newPasswordEdit_(CreatePasswordEdit(this, QStringLiteral("btn_NewPassword"))),
      newPasswordAgainEdit_(CreatePasswordEdit(this, QStringLiteral("btn_NewPasswordAgain"))),
      okButton_(NewFormButton(this, QStringLiteral("btnOK"), QStringLiteral("保存(&S)"))),
      cancelButton_(NewFormButton(this, QStringLiteral("btnCancel"), QStringLiteral("关闭(&Q)"))) {
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("密码修改"));
    setFixedSize(kDialogSize);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("★旧密码"), oldPasswordEdit_);
    fields->addRow(QStringLiteral("★新密码"), newPasswordEdit_);
    fields->addRow(QStringLiteral("★重复新密码"), newPasswordAgainEdit_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);

    // Enter typed in one of the edits presses this button.
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &TfrmPassword::btnOKClick);
    connect(cancelButton_, &QPushButton::clicked, this, &TfrmPassword::btnCancelClick);
}

QLineEdit* TfrmPassword::Edit(TPasswordChangeField field) const {
    switch (field) {
    case TPasswordChangeField::OldPassword:
        return oldPasswordEdit_;
    case TPasswordChangeField::NewPassword:
        return newPasswordEdit_;
    case TPasswordChangeField::NewPasswordAgain:
        return newPasswordAgainEdit_;
    }
    // Reached only by a value outside the three enumerators; it gives the caller an edit to focus
    // in that case too, never null.
    return oldPasswordEdit_;
}

void TfrmPassword::btnOKClick() {
    // The old and new texts are kept in named strings because both the check and the store view
    // them; the repeated text is needed by the check alone and lives until that call returns.
    const std::string oldPassword = PasswordText(*oldPasswordEdit_);
    const std::string newPassword = PasswordText(*newPasswordEdit_);
    const auto refusal = CheckPasswordChange(
        oldPassword, newPassword, PasswordText(*newPasswordAgainEdit_),
        [this](std::string_view password) { return module_.CheckPassword(password); });
    if (refusal) {
        Prompter::Information(this, QString::fromStdString(refusal->message));
        Edit(refusal->focus)->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (const auto failure = StoreNewPassword(module_, oldPassword, newPassword)) {
        Prompter::Error(this, QString::fromStdString(failure->message), Prompter::kNoticeCaption,
                        QString::fromStdString(failure->cause));
        return;
    }
    Prompter::Information(this, QStringLiteral("修改成功！"));
    accept();
}

void TfrmPassword::btnCancelClick() {
    reject();
}

} // namespace osmir::ui
