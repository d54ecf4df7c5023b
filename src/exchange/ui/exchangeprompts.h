// How a window puts the exchange core's questions to the user and tells the end of an
// operation.
#pragma once

#include "exchange/exchangecallbacks.h"
#include "exchange/exchangeresult.h"

class QWidget;

namespace osmir::ui {

// Callbacks that ask the core's questions in Yes/No boxes, No by default.
TExchangeCallbacks AskingCallbacks(QWidget* parent);

// A success or a cancellation with a message is a notice; a failure shows its message with the
// cause as the details; a cancellation without a message says nothing.
void ShowExchangeResult(QWidget* parent, const TExchangeResult& result);

} // namespace osmir::ui
