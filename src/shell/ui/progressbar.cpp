// The small progress window of a long operation.
#include "shell/ui/progressbar.h"

#include "shell/ui/windowplacement.h"

#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>

namespace osmir::ui {

namespace {

// The children are placed by fixed coordinates without a layout, so these sizes belong together:
// 16 + 404 leaves 17 pixels at the right of 437, and 48 + 21 leaves 20 below the gauge.
constexpr QSize kWindowSize(437, 89);
constexpr QRect kInfoGeometry(16, 14, 404, 22);
constexpr QRect kGaugeGeometry(16, 48, 404, 21);

// The panel behind the text and the gauge: a gradient from its top-left to its bottom-right
// corner.
class TGradientPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, QColor(0xdd, 0xea, 0xf8));
        gradient.setColorAt(1, QColor(0x7f, 0xa9, 0xdd));
        painter.fillRect(rect(), gradient);
    }
};

// A key press or release, or the shortcut check before a press.
bool IsKeyWithAlt(const QEvent& event) {
    // Qt delivers ShortcutOverride as a QKeyEvent too, so the cast covers it along with presses
    // and releases; other event types give null.
    const auto* key = dynamic_cast<const QKeyEvent*>(&event);
    return key != nullptr && key->modifiers().testFlag(Qt::AltModifier);
}

} // namespace

// The panel is the parent of the label and the gauge, so panel_ must stay declared before them:
// members are initialised in declaration order. Qt's parent chain frees all three.
TFmProgressBar::TFmProgressBar(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), panel_(new TGradientPanel(this)),
      info_(new QLabel(QStringLiteral("操作正在进行中..."), panel_)),
      gauge_(new QProgressBar(panel_)) {
    setObjectName(QStringLiteral("FmProgressBar"));
    setFixedSize(kWindowSize);
    setFocusPolicy(Qt::StrongFocus);
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setGeometry(QRect(QPoint(0, 0), kWindowSize));
    info_->setObjectName(QStringLiteral("LabInfo"));
    info_->setGeometry(kInfoGeometry);
    gauge_->setObjectName(QStringLiteral("Gauge1"));
    gauge_->setGeometry(kGaugeGeometry);
    gauge_->setTextVisible(true);
    // %p is the share of the range completed, not the raw value: with a range of 0 to 200, a value
    // of 50 shows 25%.
    gauge_->setFormat(QStringLiteral("%p%"));
    gauge_->setAlignment(Qt::AlignCenter);
    gauge_->setFont(QFont(QStringLiteral("宋体")));
    gauge_->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid #5a7fb5; background: "
                                         "white; } QProgressBar::chunk { background: #1e50c8; }"));
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
}

void TFmProgressBar::SetText(const QString& text) {
    info_->setText(text);
}

void TFmProgressBar::SetMinimum(int minimum) {
    gauge_->setMinimum(minimum);
}

void TFmProgressBar::SetMaximum(int maximum) {
    gauge_->setMaximum(maximum);
}

// QProgressBar ignores a value outside its range, so the limits go first: with the initial maximum
// of 100, a progress of 300 has no effect until SetMaximum has raised it.
void TFmProgressBar::SetProgress(int progress) {
    gauge_->setValue(progress);
}

QString TFmProgressBar::Text() const {
    return info_->text();
}

int TFmProgressBar::Minimum() const {
    return gauge_->minimum();
}

int TFmProgressBar::Maximum() const {
    return gauge_->maximum();
}

int TFmProgressBar::Progress() const {
    return gauge_->value();
}

// Accepting the event keeps it from passing on to the parent widget, and returning here keeps it
// from QWidget's own key handling.
bool TFmProgressBar::event(QEvent* event) {
    if (IsKeyWithAlt(*event)) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// An ignored close event makes close() return false and leaves the window visible. Hiding or
// deleting the widget sends no close event, so the caller can still end it.
void TFmProgressBar::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void TFmProgressBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Once placed inside another widget, its position is relative to that parent, and screen
    // coordinates would misplace it.
    if (isWindow()) {
        CentreOnScreen(*this);
    }
}

} // namespace osmir::ui
