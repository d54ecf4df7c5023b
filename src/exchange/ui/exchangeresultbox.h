// How a window tells the user the end of an exchange operation.
#pragma once

#include "exchange/exchangeresult.h"

class QWidget;

namespace osmir::ui {

// A success or a cancellation with a message is a notice; a failure shows its message with the
// cause as the details; a cancellation without a message says nothing.
void ShowExchangeResult(QWidget* parent, const TExchangeResult& result);

} // namespace osmir::ui
