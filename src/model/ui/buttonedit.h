// The button edit: a one-line edit with a small button inside at its right end, whose length
// limit counts the bytes the text takes in GBK, the way field lengths are counted.
#pragma once

#include <QLineEdit>

class QToolButton;

namespace osmir::ui {

class TButtonEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TButtonEdit(QWidget* parent = nullptr);
    TButtonEdit(const TButtonEdit&) = delete;
    TButtonEdit& operator=(const TButtonEdit&) = delete;
    TButtonEdit(TButtonEdit&&) = delete;
    TButtonEdit& operator=(TButtonEdit&&) = delete;
    ~TButtonEdit() override;

    QToolButton* Button() const { return button_; }
    void SetButtonVisible(bool visible);
    bool IsButtonVisible() const;

    // The most GBK bytes the user can make the text (a Chinese character counts two); 0, the
    // default, sets no limit. What is typed, pasted, dropped or committed by an input method is
    // cut after its last whole character that fits, so a character is never halved; a text set
    // by the program through setText below is shown whole. The limit is the edit's validator:
    // a validator set in its place replaces it.
    void SetMaxByteLength(int bytes);
    int MaxByteLength() const { return maxByteLength_; }

    // Shows the text whole, however long (a code's caption is longer than the code the field
    // holds). Hides QLineEdit::setText, which, called through the base, is held to the limit.
    void setText(const QString& text);

signals:
    void ButtonClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A read-only QLineEdit still takes an input method's commit: this one does not.
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    class TByteLengthValidator;

    void PlaceButton();

    QToolButton* button_;
    int maxByteLength_ = 0;
    // The text as the last change left it: what a new input is told apart from.
    QString previousText_;
};

} // namespace osmir::ui
