// The model's view of a bound widget.
#include "model/ui/widgetbinding.h"

#include "model/ui/buttonedit.h"

#include <QKeyEvent>
#include <QTextEdit>

#include <stdexcept>
#include <utility>

namespace osmir::ui {

// Presents a Qt widget to the model as a bound control. Kind and text are worked out by casting
// the widget on each call, while key presses come in through an event filter that the first
// SetKeyHandler installs. The binding is a direct child of its widget: Find relies on that to get
// it back, and Create uses Find to refuse a second one.
TWidgetBinding::TWidgetBinding(QWidget& widget) : QObject(&widget), widget_(widget) {
    setObjectName(QStringLiteral("binding"));
}

TWidgetBinding::~TWidgetBinding() = default;

TWidgetBinding* TWidgetBinding::Find(const QWidget& widget) {
    // Without the direct-children limit, a container would return the binding of some widget
    // nested inside it.
    return widget.findChild<TWidgetBinding*>(QString(), Qt::FindDirectChildrenOnly);
}

TWidgetBinding& TWidgetBinding::Create(QWidget& widget) {
    if (Find(widget) != nullptr) {
        throw std::logic_error("the widget " + widget.objectName().toStdString() +
                               " has a binding already");
    }
    // Owned by the widget, its parent.
    return *new TWidgetBinding(widget);
}

ControlKind TWidgetBinding::Kind() const {
    if (qobject_cast<const TButtonEdit*>(&widget_) != nullptr) {
        return ControlKind::ButtonEdit;
    }
    if (qobject_cast<const QTextEdit*>(&widget_) != nullptr) {
        return ControlKind::RichText;
    }
    return ControlKind::Other;
}

std::string TWidgetBinding::Text() const {
    if (const auto* edit = qobject_cast<const TButtonEdit*>(&widget_)) {
        return edit->text().toStdString();
    }
    if (const auto* richText = qobject_cast<const QTextEdit*>(&widget_)) {
        return richText->toPlainText().toStdString();
    }
    return {};
}

void TWidgetBinding::SetText(const std::string& text) {
    if (auto* edit = qobject_cast<TButtonEdit*>(&widget_)) {
        edit->setText(QString::fromStdString(text));
    } else if (auto* richText = qobject_cast<QTextEdit*>(&widget_)) {
        richText->setPlainText(QString::fromStdString(text));
    }
}

void TWidgetBinding::SetKeyHandler(KeyHandler handler) {
    // An empty handler leaves the filter installed, and eventFilter then passes everything on.
    // Setting a handler after that installs the same object again, which Qt takes as moving the
    // filter to the front, not as adding a second one.
    if (!keyHandler_) {
        widget_.installEventFilter(this);
    }
    keyHandler_ = std::move(handler);
}

bool TWidgetBinding::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &widget_ && keyHandler_) {
        // Key releases and shortcut overrides are QKeyEvents too, so the cast alone does not
        // single out presses.
        if (const auto* key = dynamic_cast<const QKeyEvent*>(event);
            key != nullptr && key->type() == QEvent::KeyPress) {
            return keyHandler_(*key);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace osmir::ui
