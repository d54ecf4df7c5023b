// The progress form of a page call.
#include "pagelib/prgbar.h"

#include "base/textcodec.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace osmir::pagelib {

namespace {

// Shows the value being worked on and a gauge, and records the wish to cancel. The work itself
// runs in the caller: ShowProgress puts up a new value and runs pending events, which lets a press
// on Cancel through. That press just clears a flag and changes the caption; nothing here stops the
// work, so the caller has to ask Continue() between its steps. The gauge is handed out for the
// caller to drive.
constexpr QSize kFormSize(388, 129);
constexpr std::size_t kShownBytes = 16;

} // namespace

// Measures in GBK but cuts in UTF-8: `bytes` is the GBK length so far, `end` the UTF-8 offset
// after the last character that fitted. One ASCII letter and eight Chinese characters make 17
// bytes, so the letter and seven characters (15 bytes) stay before the dots.
QString ProgressText(const QString& text) {
    const std::string utf8 = text.toStdString();
    if (GbkByteLength(utf8) <= kShownBytes) {
        return text;
    }
    // Cut between characters: a Chinese character straddling byte 16 is left out whole.
    std::size_t bytes = 0;
    std::size_t end = 0;
    for (std::size_t position = 0; position < utf8.size();) {
        const std::size_t start = position;
        NextCodePoint(utf8, position);
        bytes += GbkByteLength(std::string_view(utf8).substr(start, position - start));
        if (bytes > kShownBytes) {
            break;
        }
        end = position;
    }
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(end)) + QStringLiteral("...");
}

TfrmPrgBar::TfrmPrgBar(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      lblInfo_(new QLabel(QStringLiteral("正在读取信息："), this)), lblContent_(new QLabel(this)),
      gaugeBar_(new QProgressBar(this)), btnCancel_(new QPushButton(QStringLiteral("取消"), this)) {
    setObjectName(QStringLiteral("frmPrgBar"));
    setWindowTitle(QStringLiteral("预览进度"));
    setFixedSize(kFormSize);
    // It keeps repainting while the page sets are prepared, and nothing else can start meanwhile.
    setWindowModality(Qt::ApplicationModal);
    setFont(QFont(QStringLiteral("宋体"), 9));
    setAutoFillBackground(true);
    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    lblInfo_->setGeometry(13, 12, 361, 18);
    lblContent_->setObjectName(QStringLiteral("lblContent"));
    lblContent_->setGeometry(13, 36, 361, 18);
    gaugeBar_->setObjectName(QStringLiteral("gaugeBar"));
    gaugeBar_->setGeometry(13, 62, 361, 20);
    gaugeBar_->setTextVisible(false);
    gaugeBar_->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid gray; background: "
                                            "white; } QProgressBar::chunk { background: navy; }"));
    // A range of 0 to 0 would turn the bar into Qt's busy indicator; 0 to 1 at value 0 shows it
    // empty.
    gaugeBar_->setRange(0, 1);
    gaugeBar_->setValue(0);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnCancel_->setGeometry(157, 92, 75, 25);
    connect(btnCancel_, &QPushButton::clicked, this, &TfrmPrgBar::btnCancelClick);
}

void TfrmPrgBar::ShowProgress(const QString& text) {
    const QString shown = ProgressText(text);
    // Empty text keeps the last value on show and also skips the event run, so this call gives
    // Cancel no chance.
    if (!shown.isEmpty()) {
        lblContent_->setText(shown);
        QApplication::processEvents();
    }
}

void TfrmPrgBar::btnCancelClick() {
    lblInfo_->setText(QStringLiteral("正在取消"));
    continue_ = false;
    // Paints the changed caption now, before control goes back to the busy caller.
    QApplication::processEvents();
}

void TfrmPrgBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The form stays in front of the windows of its page call while it lasts.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) {
        raise();
    }
}

void TfrmPrgBar::closeEvent(QCloseEvent* event) {
    if (closeHandler_) {
        closeHandler_();
    }
    QWidget::closeEvent(event);
}

} // namespace osmir::pagelib
