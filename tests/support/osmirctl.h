// Runs the built osmirctl as a user would, standard error merged into the output.
#pragma once

#include "support/runcommand.h"

#include <filesystem>
#include <string>

namespace osmir::test {

// A path as one shell word.
inline std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// `osmirctl [--home HOME] ARGUMENTS`; without a home it works on its own program folder.
inline RunResult RunOsmirctl(const std::string& arguments, const std::filesystem::path& home = {}) {
    std::string command = OSMIR_OSMIRCTL;
    if (!home.empty()) {
        command += " --home " + Quoted(home);
    }
    return RunShell(command + " " + arguments + " 2>&1");
}

} // namespace osmir::test
