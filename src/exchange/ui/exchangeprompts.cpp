/*
 * Turns the core's questions and results into message boxes over a parent window, converting their
 * UTF-8 strings to QString on the way.
 */
#include "exchange/ui/exchangeprompts.h"

#include "base/ui/prompter.h"

#include <QString>

namespace osmir::ui {

TExchangeCallbacks AskingCallbacks(QWidget* parent) {
    TExchangeCallbacks callbacks;
    // The lambda keeps the bare parent pointer, so the callbacks must not be used after that
    // widget is gone.
    callbacks.Ask = [parent](const TQuestion& question) {
        return Prompter::Question(parent, QString::fromStdString(question.Text), false,
                                  QString::fromStdString(question.Caption));
    };
    return callbacks;
}

void ShowExchangeResult(QWidget* parent, const TExchangeResult& result) {
    // Tested before the status, so even a failure stays silent when it has no message.
    if (result.Message.empty()) {
        return;
    }
    const QString message = QString::fromStdString(result.Message);
    if (result.Status == TExchangeStatus::Failed) {
        Prompter::Error(parent, message, Prompter::kNoticeCaption,
                        QString::fromStdString(result.Cause));
    } else {
        // An export or backup that left characters out says so beside its success.
        Prompter::Information(parent, message, Prompter::kNoticeCaption,
                              QString::fromStdString(result.DroppedCharsNote()));
    }
}

} // namespace osmir::ui
