// The password edits of the login and the password change.
#include "shell/ui/passwordedit.h"

#include <QLineEdit>
#include <QString>

namespace osmir::ui {

QLineEdit* CreatePasswordEdit(QWidget* parent, const QString& objectName) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setEchoMode(QLineEdit::Password);
    // The style's own mask character is a bullet; the forms show "*" (U+002A).
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    return edit;
}

std::string PasswordText(const QLineEdit& edit) {
    return edit.text().toStdString();
}

} // namespace osmir::ui
