// A program started as a child process.
#include "childprocess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string>

namespace osmir::test {

namespace {

// Closes the file actions however the start ends.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    // A copy would destroy the same actions a second time.
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
};

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::filesystem::path& output) {
    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the opening of standard output, since the actions run in the order added:
    // earlier, it would copy the parent's standard output.
    posix_spawn_file_actions_adddup2(actions.Get(), STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& argument : argv) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): posix_spawn does not change them
        pointers.push_back(const_cast<char*>(argument.c_str()));
    }
    pointers.push_back(nullptr);
    if (posix_spawn(&pid_, pointers.front(), actions.Get(), nullptr, pointers.data(), environ) !=
        0) {
        // The destructor does not run when the constructor throws, so Kill is never reached with
        // pid_ at -1, which kill takes as every process it may signal.
        throw std::runtime_error("cannot start " + argv.front());
    }
}

ChildProcess::~ChildProcess() {
    if (!status_) {
        Kill();
        try {
            // Reaps the killed child so that no zombie stays; an exception must not leave the
            // destructor.
            Wait();
        } catch (const std::exception&) { // nothing more to do for it
        }
    }
}

bool ChildProcess::HasEnded() {
    Reap(WNOHANG);
    return status_.has_value();
}

void ChildProcess::Kill() {
    // Once the child is reaped its number may belong to another process, so no signal is sent
    // after that.
    if (!status_) {
        // A child that has just ended is a zombie until reaped: the signal reaches nobody.
        ::kill(pid_, SIGKILL);
    }
}

int ChildProcess::Wait() {
    // Reap returns without a status when a signal interrupts waitpid, hence the loop.
    while (!status_) {
        Reap(0);
    }
    return *status_;
}

void ChildProcess::Reap(int options) {
    if (status_) {
        return;
    }
    int status = 0;
    // With WNOHANG the result is 0 while the child runs; that and an interrupted call leave
    // status_ empty.
    const pid_t result = waitpid(pid_, &status, options);
    if (result == pid_) {
        status_ = status;
    } else if (result == -1 && errno != EINTR) {
        throw std::runtime_error("lost the child process " + std::to_string(pid_));
    }
}

} // namespace osmir::test
