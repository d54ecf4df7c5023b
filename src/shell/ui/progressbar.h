// The small progress window of a long operation: a text and a gauge, shown while the operation
// runs and freed by its caller when it ends.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace osmir::ui {

class TFmProgressBar : public QWidget {
    Q_OBJECT

public:
    // A window of its own (owned by parent when given one); setParent(widget) later places it
    // inside that widget. Shown with show(), without blocking its caller, who calls the setters
    // as the operation advances, lets events run so that it repaints, and frees it at the end.
    explicit TFmProgressBar(QWidget* parent = nullptr);

    void SetText(const QString& text);
    void SetMinimum(int minimum);
    void SetMaximum(int maximum);
    void SetProgress(int progress);

    QString Text() const;
    int Minimum() const;
    int Maximum() const;
    int Progress() const;

protected:
    // Keys pressed with Alt are discarded, so that they reach neither the window's shortcuts
    // nor the windows behind it.
    bool event(QEvent* event) override;
    // Every close is refused, whoever asks for it (the window manager's Alt+F4, a task bar,
    // close()): the window lasts as long as its operation, whose caller hides or frees it.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* panel_;
    QLabel* info_;
    QProgressBar* gauge_;
};

} // namespace osmir::ui
