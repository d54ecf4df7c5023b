// How an exchange operation ended: the one message the user is shown for it, so that a window and
// the command line report the same words, and apart from it the cause of a failure, the
// diagnostic that says what exactly went wrong (shown as details, or on the line after).
#pragma once

#include "base/errorchain.h"

#include <cstddef>
#include <exception>
#include <string>
#include <utility>

namespace osmir {

enum class TExchangeStatus {
    Succeeded,
    Failed,    // refused or broken off by an error; the message says which
    Cancelled, // the user answered No or cancelled; usually without a message
};

struct TExchangeResult {
    TExchangeStatus Status = TExchangeStatus::Failed;
    std::string Message;
    std::string Cause; // of a failure: why, in the words of a diagnosis; empty otherwise
    // Of an operation that wrote a package: the characters that XML 1.0 cannot carry (control
    // characters, NUL), which the package was written without.
    std::size_t DroppedChars = 0;

    static TExchangeResult Success(std::string message) {
        return {TExchangeStatus::Succeeded, std::move(message), {}};
    }
    // Every failure says why.
    static TExchangeResult Failure(std::string message, std::string cause) {
        return {TExchangeStatus::Failed, std::move(message), std::move(cause)};
    }
    // The cause is the failure with its whole chain of causes.
    static TExchangeResult Failure(std::string message, const std::exception& error) {
        return Failure(std::move(message), DescribeError(error));
    }
    static TExchangeResult Cancel(std::string message = {}) {
        return {TExchangeStatus::Cancelled, std::move(message), {}};
    }

    bool Succeeded() const { return Status == TExchangeStatus::Succeeded; }

    // What is to be said of the dropped characters, in the words of a diagnosis; empty when
    // none were dropped.
    std::string DroppedCharsNote() const {
        if (DroppedChars == 0) {
            return {};
        }
        return std::to_string(DroppedChars) + (DroppedChars == 1 ? " character" : " characters") +
               " that XML cannot carry (control characters or NUL) left out of the package";
    }
};

} // namespace osmir
