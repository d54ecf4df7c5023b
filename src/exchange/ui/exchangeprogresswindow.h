// The progress window of an exchange operation, fed from the operation's callbacks: first a
// stage of its own with a busy gauge while the package is read and the persons are not known,
// then the persons done of the total. It repaints while the operation runs, at most every
// kRepaintInterval, and it is application-modal, so that no other command can start meanwhile;
// it hides again (and the windows behind it take input again) however the operation ends.
#pragma once

#include "exchange/exchangecallbacks.h"

#include <QString>

#include <chrono>
#include <functional>

namespace osmir::ui {

class TProgressDisplay;

enum class TExchangeOperation { Receive, Restore, ReportExport, Backup };

// What the window says in each stage of an operation.
struct TExchangeProgressTexts {
    QString Pending; // before the persons are known
    QString Persons; // "%1" persons done of "%2"

    static TExchangeProgressTexts Of(TExchangeOperation operation);
};

class TExchangeProgressWindow {
public:
    using TClock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kRepaintInterval{100};

    // Shows the display's window in the first stage.
    TExchangeProgressWindow(TProgressDisplay& display, TExchangeOperation operation,
                            TClock clock = std::chrono::steady_clock::now);
    // The same with texts of the caller's own, for a long operation over persons that is not an
    // exchange.
    TExchangeProgressWindow(TProgressDisplay& display, TExchangeProgressTexts texts,
                            TClock clock = std::chrono::steady_clock::now);
    // Lets the events wait during the operation reach the windows while they are still blocked
    // (clicks made meanwhile start nothing), then hides the window.
    ~TExchangeProgressWindow();
    TExchangeProgressWindow(const TExchangeProgressWindow&) = delete;
    TExchangeProgressWindow& operator=(const TExchangeProgressWindow&) = delete;
    TExchangeProgressWindow(TExchangeProgressWindow&&) = delete;
    TExchangeProgressWindow& operator=(TExchangeProgressWindow&&) = delete;

    // The callbacks with the progress going to the window (any progress callbacks given are
    // called too); a question or the comparison is put with the window hidden, so that its own
    // box is the modal one. They refer to this window and must not outlive it.
    TExchangeCallbacks Attach(TExchangeCallbacks callbacks);

private:
    void ShowPending();
    void ShowPersons(int done, int total);
    // Lets the window repaint when the interval has passed since it last did, or when forced.
    void Repaint(bool force);
    bool WithWindowHidden(const std::function<bool()>& prompt);

    TProgressDisplay& display_;
    TExchangeProgressTexts texts_;
    TClock clock_;
    Qt::WindowModality previousModality_;
    std::chrono::steady_clock::time_point lastRepaint_;
    int shownTotal_ = -1;
};

} // namespace osmir::ui
