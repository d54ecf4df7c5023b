// A program started as a child process, its standard output and error going to a file, that can
// be killed at any moment and is always reaped: one still running when the object goes is
// killed then.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace osmir::test {

class ChildProcess {
public:
    // Starts argv[0] (a path) with the arguments; throws std::runtime_error when it cannot.
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& output);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // True once the child has ended; does not wait. This and Wait throw std::runtime_error when
    // the child cannot be waited for.
    bool HasEnded();
    // SIGKILL, which cannot be caught: the child stops wherever it is.
    void Kill();
    // Waits for the end and gives the wait status (see <sys/wait.h>).
    int Wait();

private:
    // Collects the end status when there is one; `options` as for waitpid.
    void Reap(int options);

    pid_t pid_ = -1;
    std::optional<int> status_;
};

} // namespace osmir::test
