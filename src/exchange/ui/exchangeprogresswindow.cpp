// The progress window of an exchange operation.
#include "exchange/ui/exchangeprogresswindow.h"

#include "exchange/ui/progressdisplay.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <utility>

namespace osmir::ui {

// The persons text is filled by ShowPersons: with 5 done of 20, "%1/%2" becomes "5/20".
TExchangeProgressTexts TExchangeProgressTexts::Of(TExchangeOperation operation) {
    switch (operation) {
    case TExchangeOperation::Receive:
        return {QStringLiteral("正在读取文件..."), QStringLiteral("正在接收人员 %1/%2")};
    case TExchangeOperation::Restore:
        return {QStringLiteral("正在读取文件..."), QStringLiteral("正在恢复人员 %1/%2")};
    case TExchangeOperation::ReportExport:
        return {QStringLiteral("正在读取数据..."), QStringLiteral("正在导出人员 %1/%2")};
    case TExchangeOperation::Backup:
        return {QStringLiteral("正在读取数据..."), QStringLiteral("正在备份人员 %1/%2")};
    }
    // Reached only by a value outside the four enumerators; the switch has a case for each of
    // those.
    return {QStringLiteral("操作正在进行中..."), QStringLiteral("%1/%2")};
}

TExchangeProgressWindow::TExchangeProgressWindow(TProgressDisplay& display,
                                                 TExchangeOperation operation, TClock clock)
    : TExchangeProgressWindow(display, TExchangeProgressTexts::Of(operation), std::move(clock)) {}

// The modality is saved in the initialiser list, before the body changes it, so that the
// destructor can put it back.
TExchangeProgressWindow::TExchangeProgressWindow(TProgressDisplay& display,
                                                 TExchangeProgressTexts texts, TClock clock)
    : display_(display), texts_(std::move(texts)), clock_(std::move(clock)),
      previousModality_(display.Window().windowModality()) {
    QWidget& window = display_.Window();
    window.hide(); // modality changes only while hidden
    window.setWindowModality(Qt::ApplicationModal);
    ShowPending();
    window.show();
    // Forced, because a clock passed in may start near the epoch that lastRepaint_ holds at first,
    // and the first picture would then be skipped.
    Repaint(true);
}

TExchangeProgressWindow::~TExchangeProgressWindow() {
    // Unlike Repaint, this takes user input as well, and it must come before hide() ends the
    // modality.
    QCoreApplication::processEvents();
    QWidget& window = display_.Window();
    window.hide();
    window.setWindowModality(previousModality_);
}

TExchangeCallbacks TExchangeProgressWindow::Attach(TExchangeCallbacks callbacks) {
    TExchangeCallbacks attached;
    attached.Ask = [this, ask = std::move(callbacks.Ask)](const TQuestion& question) {
        // A callback that was not given counts as the answer false; calling an empty std::function
        // would throw.
        return WithWindowHidden([&] { return ask && ask(question); });
    };
    attached.Compare = [this,
                        compare = std::move(callbacks.Compare)](const TTreeComparison& comparison) {
        return WithWindowHidden([&] { return compare && compare(comparison); });
    };
    attached.Progress = [this, progress = std::move(callbacks.Progress)](int done, int total) {
        ShowPersons(done, total);
        if (progress) {
            progress(done, total);
        }
    };
    attached.Pending = [this, pending = std::move(callbacks.Pending)] {
        // Not forced, so the operation may call this as often as it likes.
        Repaint(false);
        if (pending) {
            pending();
        }
    };
    return attached;
}

void TExchangeProgressWindow::ShowPending() {
    display_.SetText(texts_.Pending);
    display_.SetRange(0, 0);
    display_.SetProgress(0);
    // No real count equals -1, not even 0, so the next ShowPersons sets the range and leaves the
    // busy gauge.
    shownTotal_ = -1;
}

// No persons at all is a full gauge.
void TExchangeProgressWindow::ShowPersons(int done, int total) {
    const bool firstCount = total != shownTotal_;
    if (firstCount) {
        // A total of 0 gives the range 0 to 1 with progress 1, which is full; a range of 0 to 0
        // would be the busy indicator.
        display_.SetRange(0, std::max(total, 1));
        shownTotal_ = total;
    }
    display_.SetText(texts_.Persons.arg(done).arg(total));
    display_.SetProgress(total == 0 ? 1 : done);
    // The first and the last count are forced, so a short run still shows its total and its end.
    Repaint(firstCount || done == total);
}

void TExchangeProgressWindow::Repaint(bool force) {
    const auto now = clock_();
    // After a repaint at 0 ms, calls at 40 and 99 ms return here and one at 100 ms repaints.
    if (!force && now - lastRepaint_ < kRepaintInterval) {
        return;
    }
    lastRepaint_ = now;
    // Clicks and keys stay queued, so they cannot start anything in the middle of the operation.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TExchangeProgressWindow::WithWindowHidden(const std::function<bool()>& prompt) {
    QWidget& window = display_.Window();
    window.hide();
    const bool answer = prompt();
    window.show();
    Repaint(true);
    return answer;
}

} // namespace osmir::ui
