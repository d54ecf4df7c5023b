// Runs a shell command line and collects its exit code and output.
#pragma once

#include <string>

namespace osmir::test {

struct RunResult {
    int exitCode;
    std::string output; // standard output, and standard error when the command merges it
};

// Runs `command` through /bin/sh; `-1` as exit code when it did not end normally.
RunResult RunShell(const std::string& command);

// True when `program` is found on PATH.
bool HaveProgram(const std::string& program);

} // namespace osmir::test
