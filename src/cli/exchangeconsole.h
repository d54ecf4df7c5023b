// The command line's side of an exchange operation: a question is answered Yes with --yes and
// refused otherwise, its text printed; the organisation comparison prints the package tree with
// the state of each node on standard output and what it means for the command on standard
// error; progress goes to standard error when that is a terminal; a success's message goes to
// standard output, any other message to standard error with the cause of a failure on the line
// after it, and the exit status is 0 only on success.
#pragma once

#include "cli/command.h"
#include "exchange/exchangecallbacks.h"
#include "exchange/exchangeresult.h"

#include <string>

namespace osmir::cli {

class ExchangeConsole {
public:
    ExchangeConsole(CommandContext& context, bool yes);
    ExchangeConsole(const ExchangeConsole&) = delete;
    ExchangeConsole& operator=(const ExchangeConsole&) = delete;

    const TExchangeCallbacks& Callbacks() const { return callbacks_; }

    // Reports how the operation ended; the exit status.
    int Finish(const TExchangeResult& result);

private:
    // Yes with --yes; otherwise No, and the first refused text is kept to be printed.
    bool Answer(const std::string& text);
    bool ShowComparison(const TTreeComparison& comparison);
    void ShowProgress(int done, int total);
    void EndProgressLine();

    CommandContext& context_;
    bool yes_;
    bool showProgress_;
    bool progressShown_ = false;
    bool refused_ = false;
    std::string refusedText_; // the question that --yes would have answered
    TExchangeCallbacks callbacks_;
};

} // namespace osmir::cli
