// The words after a command's name.
#include "cli/arguments.h"

#include "cli/command.h"

#include <algorithm>
#include <utility>

namespace osmir::cli {

Arguments::Arguments(std::vector<std::string> words) : words_(std::move(words)) {}

bool Arguments::TakeFlag(std::string_view flag) {
    // Removes every occurrence, so a repeated flag leaves nothing behind for Positionals to
    // reject.
    return std::erase(words_, std::string(flag)) > 0;
}

std::optional<std::string> Arguments::TakeOption(std::string_view option) {
    const auto found = std::find(words_.begin(), words_.end(), option);
    if (found == words_.end()) {
        return std::nullopt;
    }
    if (std::next(found) == words_.end()) {
        throw UsageError{std::string(option) + " needs a value"};
    }
    std::string value = *std::next(found);
    // The value was copied before this erase. Both words go: from a, --out, f, b only a, b remain.
    words_.erase(found, std::next(found, 2));
    return value;
}

std::vector<std::string> Arguments::Positionals(std::size_t least, std::size_t most) const {
    // Call this after the TakeFlag and TakeOption calls: any word still starting with "--" counts
    // as unknown, and a value not yet taken would count as a positional.
    for (const auto& word : words_) {
        if (word.starts_with("--")) {
            throw UsageError{"unknown option " + word};
        }
    }
    if (words_.size() < least) {
        throw UsageError{"missing arguments"};
    }
    if (words_.size() > most) {
        throw UsageError{"too many arguments"};
    }
    return words_;
}

} // namespace osmir::cli
