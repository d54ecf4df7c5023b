// The options of a benchmark program: `--name value` pairs and bare flags, every other word
// refused, so that a misspelt option never silently runs the default size.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace osmir::bench {

class CommandLine {
public:
    // Reads argv against the options that take a value and the flags; prints `usage` and
    // exits with status 2 on anything else.
    CommandLine(int argc, char* argv[], const std::vector<std::string>& valueOptions,
                const std::vector<std::string>& flags, std::string usage);

    std::string Text(const std::string& option, const std::string& fallback) const;
    // Exits with the usage when the value is not a number.
    double Number(const std::string& option, double fallback) const;
    bool Flag(const std::string& flag) const { return flags_.contains(flag); }

private:
    [[noreturn]] void Refuse(const std::string& why) const;

    std::string usage_;
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
};

} // namespace osmir::bench
