// The words after a command's name: flags and options are taken out by name, what remains are
// the positional arguments. Anything wrong is a UsageError.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace osmir::cli {

class Arguments {
public:
    explicit Arguments(std::vector<std::string> words);

    // Removes every occurrence of the flag; true when there was one.
    bool TakeFlag(std::string_view flag);
    // Removes the option and the word after it; the word, or none when the option is absent.
    std::optional<std::string> TakeOption(std::string_view option);
    // The remaining words, which must be between `least` and `most` positional arguments;
    // a remaining word that starts with "--" is an unknown option.
    std::vector<std::string> Positionals(std::size_t least, std::size_t most) const;

private:
    std::vector<std::string> words_;
};

} // namespace osmir::cli
