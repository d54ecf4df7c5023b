// The password edits of the login and the password change: typed characters shown as "*".
#pragma once

#include <string>

class QLineEdit;
class QString;
class QWidget;

namespace osmir::ui {

// A password edit owned by parent, named for the tests and the integrating forms.
QLineEdit* CreatePasswordEdit(QWidget* parent, const QString& objectName);

// The typed text as the core's UTF-8 text, exactly as typed (blanks kept).
std::string PasswordText(const QLineEdit& edit);

} // namespace osmir::ui
