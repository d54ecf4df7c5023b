// The keys of a number or date box.
#include "edit/ui/digitkeys.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace osmir::ui {

// An event filter, owned by the edit it watches, that lets digits through and swallows other
// printable text. Returning true stops the key before the edit sees it.
TDigitKeys::TDigitKeys(QLineEdit& edit, TEnter enter) : QObject(&edit), enter_(enter) {}

void TDigitKeys::Install(QLineEdit& edit, TEnter enter) {
    edit.installEventFilter(new TDigitKeys(edit, enter));
}

bool TDigitKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = dynamic_cast<const QKeyEvent*>(event);
    if (key == nullptr) {
        return false;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        return enter_ == TEnter::Swallowed;
    }
    // Ctrl combinations pass as well, so the edit's own shortcuts keep working.
    if (key->key() == Qt::Key_Backspace || key->text().isEmpty() ||
        (key->modifiers() & Qt::ControlModifier) != 0) {
        return false;
    }
    const QString text = key->text();
    if (!text.at(0).isPrint()) {
        return false;
    }
    const bool digits =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // "7" gives false and reaches the edit; "a", "-" or a space gives true and is dropped.
    return !digits;
}

} // namespace osmir::ui
