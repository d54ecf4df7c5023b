/*
 * Shows how an exchange operation ended: an error box with the cause for a failure, a notice for
 * another status, and nothing when the message is empty.
 */
#include "exchange/ui/exchangeresultbox.h"

#include "base/ui/prompter.h"

#include <QString>

namespace osmir::ui {

void ShowExchangeResult(QWidget* parent, const TExchangeResult& result) {
    if (result.Message.empty()) {
        return;
    }
    const QString message = QString::fromStdString(result.Message);
    if (result.Status == TExchangeStatus::Failed) {
        Prompter::Error(parent, message, Prompter::kNoticeCaption,
                        QString::fromStdString(result.Cause));
    } else {
        Prompter::Information(parent, message);
    }
}

} // namespace osmir::ui
