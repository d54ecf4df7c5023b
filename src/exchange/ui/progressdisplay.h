// The progress window that an exchange window feeds, seen through what it needs of it: the
// window itself, its text and its gauge. The program's progress window lives in a layer above
// the exchanges, so it comes in through this interface, adapted by TProgressDisplayOf.
#pragma once

#include <QString>
#include <QWidget>

namespace osmir::ui {

class TProgressDisplay {
public:
    TProgressDisplay() = default;
    TProgressDisplay(const TProgressDisplay&) = delete;
    TProgressDisplay& operator=(const TProgressDisplay&) = delete;
    TProgressDisplay(TProgressDisplay&&) = delete;
    TProgressDisplay& operator=(TProgressDisplay&&) = delete;
    virtual ~TProgressDisplay() = default;

    virtual QWidget& Window() = 0;
    virtual void SetText(const QString& text) = 0;
    // A range of 0 to 0 makes the gauge a busy indicator.
    virtual void SetRange(int minimum, int maximum) = 0;
    virtual void SetProgress(int progress) = 0;
};

// Any progress window with the setters of the program's own (SetText, SetMinimum, SetMaximum,
// SetProgress); the window must outlive the display.
template <typename ProgressWindow> class TProgressDisplayOf final : public TProgressDisplay {
public:
    explicit TProgressDisplayOf(ProgressWindow& window) : window_(window) {}

    QWidget& Window() override { return window_; }
    void SetText(const QString& text) override { window_.SetText(text); }
    void SetRange(int minimum, int maximum) override {
        window_.SetMinimum(minimum);
        window_.SetMaximum(maximum);
    }
    void SetProgress(int progress) override { window_.SetProgress(progress); }

private:
    ProgressWindow& window_;
};

} // namespace osmir::ui
