// How an exchange operation ended, with the one message the user is shown for it, so that a
// window and the command line report the same words.
#pragma once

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

    static TExchangeResult Success(std::string message) {
        return {TExchangeStatus::Succeeded, std::move(message)};
    }
    static TExchangeResult Failure(std::string message) {
        return {TExchangeStatus::Failed, std::move(message)};
    }
    static TExchangeResult Cancel(std::string message = {}) {
        return {TExchangeStatus::Cancelled, std::move(message)};
    }

    bool Succeeded() const { return Status == TExchangeStatus::Succeeded; }
};

} // namespace osmir
