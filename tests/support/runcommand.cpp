// Shell commands for the tests that run the programs as a user does.
#include "support/runcommand.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace osmir::test {

// Runs a command line through popen, reads its output to the end and only then collects the exit
// code; HaveProgram asks the shell's own lookup the same way.
RunResult RunShell(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) {
        return {-1, {}};
    }
    std::string output;
    std::array<char, 4096> buffer{};
    std::size_t count = 0;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) {
        output.append(buffer.data(), count);
    }
    // Releasing the pointer first keeps the deleter from closing the stream a second time.
    const int status = ::pclose(pipe.release());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

bool HaveProgram(const std::string& program) {
    return RunShell("command -v " + program + " >/dev/null 2>&1").exitCode == 0;
}

} // namespace osmir::test
