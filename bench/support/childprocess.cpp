// Measuring a step in a child process.
#include "support/childprocess.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace osmir::bench {

std::optional<Measurement> MeasureInChild(const std::function<int()>& child) {
    // The flush must come before the fork, because the child inherits a copy of any pending output
    // and flushes it again itself.
    std::fflush(nullptr); // nothing buffered may be written twice
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        return std::nullopt;
    }
    if (pid == 0) {
        int code = 1;
        try {
            // An exception leaves the code at 1, so the parent sees a throw and a non-zero answer
            // as the same failure.
            code = child();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
        }
        // _exit skips stdio buffers, exit handlers and static destructors, which belong to the
        // parent, so the child's output is flushed by hand.
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    rusage usage{};
    // wait4 reaps this one child and fills in its usage. A child ended by a signal fails WIFEXITED
    // and gives no measurement.
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // Linux reports ru_maxrss in KiB, so 204800 becomes 200.0 MiB.
    return Measurement{elapsed.count(), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

int RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& in,
               const std::filesystem::path& out) {
    const int input = ::open(in.c_str(), O_RDONLY);
    const int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (input < 0 || output < 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0) {
        return 1;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): execvp does not change them
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    // execvp finds the end of the arguments by this null, hence the extra reserved slot.
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    // Reached only when execvp failed; MeasureInChild turns the non-zero code into an empty
    // result.
    return 127;
}

std::filesystem::path MakeWorkDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "osmir-bench-XXXXXX").string();
    // mkdtemp replaces the six X in place, so the buffer must be writable and afterwards holds the
    // folder's real name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    return pattern;
}

} // namespace osmir::bench
