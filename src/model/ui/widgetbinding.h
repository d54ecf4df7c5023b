// A widget as the information-set model sees a bound control: its kind and its text, and the
// field it shows. A widget gets one when it is first bound, as a child object, so it lives as
// long as the widget does and unbinds its field when the widget is destroyed.
#pragma once

#include "model/boundcontrol.h"

#include <QObject>

#include <functional>
#include <string>

class QKeyEvent;
class QWidget;

namespace osmir::ui {

class TWidgetBinding : public QObject, public BoundControl {
    Q_OBJECT

public:
    // Key presses on the widget reach the handler before the widget; it returns true when it
    // consumed the key.
    using KeyHandler = std::function<bool(const QKeyEvent&)>;

    TWidgetBinding(const TWidgetBinding&) = delete;
    TWidgetBinding& operator=(const TWidgetBinding&) = delete;
    TWidgetBinding(TWidgetBinding&&) = delete;
    TWidgetBinding& operator=(TWidgetBinding&&) = delete;
    ~TWidgetBinding() override;

    // The widget's binding, none when it was never bound.
    static TWidgetBinding* Find(const QWidget& widget);
    // A new binding for a widget that has none, owned by the widget.
    static TWidgetBinding& Create(QWidget& widget);

    // A button edit (TButtonEdit) reads and writes its text, a rich-text edit (QTextEdit) its
    // whole plain text; any other widget is of another kind. Told by the widget's class each
    // time, so a widget being destroyed (no longer the derived class) reads as another kind.
    ControlKind Kind() const override;
    std::string Text() const override;
    void SetText(const std::string& text) override;

    QWidget& Widget() const { return widget_; }
    void SetKeyHandler(KeyHandler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TWidgetBinding(QWidget& widget);

    QWidget& widget_; // the parent, which outlives this child
    KeyHandler keyHandler_;
};

} // namespace osmir::ui
