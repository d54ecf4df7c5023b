// The options of a benchmark program.
#include "support/commandline.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

namespace osmir::bench {

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

CommandLine::CommandLine(int argc, char* argv[], const std::vector<std::string>& valueOptions,
                         const std::vector<std::string>& flags, std::string usage)
    : usage_(std::move(usage)) {
    // Word 0 is the program's own name.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (Contains(flags, word)) {
            flags_.insert(word);
        } else if (!Contains(valueOptions, word)) {
            // Refuse ends the process, so the constructor never finishes with part of the options
            // read.
            Refuse("unknown option " + word);
        } else if (i + 1 == argc) {
            Refuse(word + " needs a value");
        } else {
            // The increment consumes the value, so the loop does not test it as an option, even
            // when it looks like one. An option given twice keeps its last value.
            values_[word] = argv[++i];
        }
    }
}

std::string CommandLine::Text(const std::string& option, const std::string& fallback) const {
    const auto found = values_.find(option);
    return found == values_.end() ? fallback : found->second;
}

double CommandLine::Number(const std::string& option, double fallback) const {
    const auto found = values_.find(option);
    if (found == values_.end()) {
        return fallback;
    }
    try {
        std::size_t used = 0;
        const double value = std::stod(found->second, &used);
        // stod stops at the first character it cannot use: "12x" sets used to 2 against a size of
        // 3 and is refused. Text without a leading number, or out of range, throws and ends in the
        // same refusal.
        if (used == found->second.size()) {
            return value;
        }
    } catch (const std::exception&) {
        // refused below
    }
    // No return is needed here, as Refuse is declared noreturn.
    Refuse(option + " needs a number, not " + found->second);
}

void CommandLine::Refuse(const std::string& why) const {
    std::fprintf(stderr, "%s\nusage: %s\n", why.c_str(), usage_.c_str());
    std::exit(2);
}

} // namespace osmir::bench
