// Runs the built osmirctl as a user would, standard error merged into the output or alone.
#pragma once

#include "support/runcommand.h"

#include <filesystem>
#include <string>

namespace osmir::test {

// A path as one shell word.
inline std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// The command line `osmirctl [--home HOME] ARGUMENTS`; without a home it works on its own
// program folder.
inline std::string OsmirctlCommand(const std::string& arguments,
                                   const std::filesystem::path& home) {
    std::string command = OSMIR_OSMIRCTL;
    if (!home.empty()) {
        command += " --home " + Quoted(home);
    }
    return command + " " + arguments;
}

inline RunResult RunOsmirctl(const std::string& arguments, const std::filesystem::path& home = {}) {
    return RunShell(OsmirctlCommand(arguments, home) + " 2>&1");
}

// The same with standard output alone as the output: what the command gives as its result.
inline RunResult RunOsmirctlResults(const std::string& arguments,
                                    const std::filesystem::path& home = {}) {
    return RunShell(OsmirctlCommand(arguments, home) + " 2>/dev/null");
}

// The same with standard error alone as the output.
inline RunResult RunOsmirctlErrors(const std::string& arguments,
                                   const std::filesystem::path& home = {}) {
    return RunShell(OsmirctlCommand(arguments, home) + " 2>&1 >/dev/null");
}

} // namespace osmir::test
