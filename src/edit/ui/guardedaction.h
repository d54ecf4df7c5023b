// A user's action on a dialog, run at the edge: what it throws is shown with its causes, so that
// no failure leaves an event handler.
#pragma once

#include "base/errorchain.h"
#include "base/ui/prompter.h"

#include <QString>
#include <QWidget>

#include <exception>

namespace osmir::ui {

template <typename Action> void GuardedAction(QWidget* parent, const Action& action) {
    try {
        action();
    } catch (const std::exception& error) {
        Prompter::Error(parent, QString::fromStdString(error.what()), Prompter::kNoticeCaption,
                        QString::fromStdString(DescribeError(error)));
    }
}

} // namespace osmir::ui
