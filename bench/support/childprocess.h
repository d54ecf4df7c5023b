// Measuring a step in a child process, so that its peak resident size is its own, and running
// a program with its standard input and output redirected.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace osmir::bench {

struct Measurement {
    double seconds;
    double peakMiB;
};

// Runs `child` in a forked process; its wall time and peak resident size, none when it failed
// (threw, or answered an exit code other than 0).
std::optional<Measurement> MeasureInChild(const std::function<int()>& child);

// Replaces the calling process (a child) by the program; answers only when that fails.
int RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& in,
               const std::filesystem::path& out);

// A fresh temporary folder for a benchmark's files.
std::filesystem::path MakeWorkDir();

} // namespace osmir::bench
