// The login form: the one password, typed before the main window appears.
#include "shell/ui/loginform.h"

#include "base/apppaths.h"
#include "base/ui/formbutton.h"
#include "base/ui/programpicture.h"
#include "base/ui/prompter.h"
#include "datamodule/dtmsql.h"
#include "shell/ui/passwordedit.h"
#include "shell/ui/windowplacement.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

namespace osmir::ui {

namespace {

// The positions match the artwork of Img/login.jpg.
constexpr QSize kFormSize(598, 317);
constexpr QRect kLabelGeometry(190, 200, 50, 24);
constexpr QRect kEditGeometry(245, 198, 200, 28);
// The buttons line up with the edit above: this one starts at its left edge, 245, and the cancel
// button ends at its right edge, 355 + 90 = 245 + 200 = 445.
constexpr QRect kEnterGeometry(245, 250, 90, 32);
constexpr QRect kCancelGeometry(355, 250, 90, 32);
// Behind the controls when the picture is missing: light, so that the black label reads.
constexpr QColor kPlainBackground(0xdc, 0xe8, 0xf6);

// The constructor creates this label before the other controls, and Qt stacks later siblings on
// top, so the picture stays behind them.
QLabel* CreateBackground(QWidget* form, const AppPaths& paths) {
    auto* image = new QLabel(form);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(QRect(QPoint(0, 0), kFormSize));
    const QPixmap picture = ProgramPicture(paths, "login.jpg");
    if (picture.isNull()) {
        // A label does not paint its own background by default; without this the palette colour
        // below would not show.
        image->setAutoFillBackground(true);
        QPalette palette = image->palette();
        palette.setColor(QPalette::Window, kPlainBackground);
        image->setPalette(palette);
    } else {
        // Stretches the picture to the label, so that the fixed control positions fit whatever its
        // size in pixels is.
        image->setScaledContents(true);
        image->setPixmap(picture);
    }
    return image;
}

QPushButton* CreateButton(QWidget* form, const QString& objectName, const QString& caption,
                          const QRect& geometry) {
    QPushButton* button = NewFormButton(form, objectName, caption);
    button->setGeometry(geometry);
    // Enter belongs to the password edit: no button is the default that the dialog presses.
    button->setAutoDefault(false);
    return button;
}

// Accepts the main Return key and the keypad's Enter. The event type is tested as well as the
// class, because a key release is a QKeyEvent too and would otherwise count as a second entry.
bool IsEnterPress(const QEvent& event) {
    const auto* key = dynamic_cast<const QKeyEvent*>(&event);
    return event.type() == QEvent::KeyPress && key != nullptr &&
           (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
}

} // namespace

TfrmLogin::TfrmLogin(const AppPaths& paths, TdtmSQL& module, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), module_(module),
      background_(CreateBackground(this, paths)),
      passwordLabel_(new QLabel(QStringLiteral("密码"), this)),
      passwordEdit_(CreatePasswordEdit(this, QStringLiteral("edtPassword"))),
      enterButton_(
          CreateButton(this, QStringLiteral("btnEnter"), QStringLiteral("登录"), kEnterGeometry)),
      cancelButton_(CreateButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"),
                                 kCancelGeometry)) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("登录"));
    setFixedSize(kFormSize);
    passwordLabel_->setObjectName(QStringLiteral("lblPsd"));
    passwordLabel_->setGeometry(kLabelGeometry);
    passwordLabel_->setBuddy(passwordEdit_);
    passwordEdit_->setGeometry(kEditGeometry);
    // Sends the edit's events through eventFilter first, which is how Enter submits the password
    // although no button is the default.
    passwordEdit_->installEventFilter(this);
    connect(enterButton_, &QPushButton::clicked, this, &TfrmLogin::btnEnterClick);
    connect(cancelButton_, &QPushButton::clicked, this, &TfrmLogin::btnCancelClick);
}

bool TfrmLogin::Execute() {
    // Cleared before each run, so that a form used twice cannot report the acceptance of its
    // earlier run.
    passwordAccepted_ = false;
    exec();
    return passwordAccepted_;
}

void TfrmLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(*this);
    passwordEdit_->setFocus(Qt::OtherFocusReason);
}

bool TfrmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == passwordEdit_ && IsEnterPress(*event)) {
        btnEnterClick();
        // True consumes the key press: neither the edit nor the dialog handles it again.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// A wrong password leaves the dialog open with the typed text in place, so exec() in Execute goes
// on until a later attempt succeeds or the operator cancels. The flag is set before accept() ends
// that loop.
void TfrmLogin::btnEnterClick() {
    if (module_.CheckPassword(PasswordText(*passwordEdit_))) {
        passwordAccepted_ = true;
        accept();
        return;
    }
    Prompter::Information(this, QStringLiteral("密码输入有误，请重新输入！"));
    passwordEdit_->setFocus(Qt::OtherFocusReason);
}

// The result stays false, as Execute set it. Escape ends the dialog the same way, through
// QDialog's own reject().
void TfrmLogin::btnCancelClick() {
    reject();
}

} // namespace osmir::ui
