// osmirctl: the command-line tool over the program's core.
#include "base/apppaths.h"
#include "base/errorchain.h"
#include "cli/command.h"
#include "cli/commandhelp.h"

#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using osmir::cli::Command;

// Splits the command line into global options, a command name and that command's own arguments,
// and turns the outcome into an exit status. Options are read up to the first word without a
// leading dash; what follows the name is left to the command, apart from a lone request for help.
// Run turns a command's exceptions into messages: 2 stands for a usage mistake, 1 for another
// failure, and otherwise the command's own status is returned.
constexpr int kUsageStatus = 2;

int UsageMistake(const std::string& what) {
    std::cerr << "osmirctl: " << what << '\n';
    osmir::cli::PrintUsageHint(std::cerr);
    return kUsageStatus;
}

int Run(const Command& command, std::vector<std::string> args,
        const std::optional<std::string>& home) {
    const osmir::AppPaths paths = home ? osmir::AppPaths(*home) : osmir::AppPaths::FromExecutable();
    osmir::cli::CommandContext context{std::move(args), paths, std::cout, std::cerr, std::cin};
    // The handlers go from the particular to the general. The last one takes what is not a
    // std::exception, so that nothing thrown by a command ends the process without a message.
    try {
        return command.run(context);
    } catch (const osmir::cli::UsageError& error) {
        std::cerr << "osmirctl " << command.name << ": " << error.message << '\n';
        osmir::cli::PrintUsageHint(std::cerr, command);
        return kUsageStatus;
    } catch (const std::exception& error) {
        std::cerr << osmir::DescribeError(error) << '\n';
        return 1;
    } catch (...) {
        std::cerr << "osmirctl " << command.name << ": failed for an unknown reason\n";
        return 1;
    }
}

// `help` alone lists the commands, `help COMMAND` explains one.
int Help(const std::vector<std::string>& topics) {
    if (topics.empty()) {
        osmir::cli::PrintCommandList(std::cout);
        return 0;
    }
    if (topics.size() > 1) {
        return UsageMistake("help takes one command");
    }
    const Command* command = osmir::cli::FindCommand(topics.front());
    if (command == nullptr) {
        return UsageMistake("unknown command " + topics.front());
    }
    osmir::cli::PrintCommandHelp(std::cout, *command);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    std::optional<std::string> home;
    std::size_t next = 0;
    // For `--home /data list --name A` the loop stops at index 2: list is the command, and --name
    // and A are its arguments.
    for (; next < words.size() && words[next].starts_with('-'); ++next) {
        const std::string& option = words[next];
        if (option == "--home") {
            if (next + 1 == words.size()) {
                return UsageMistake("--home needs a folder");
            }
            // Stepping over the value here keeps it from being read as an option or as the command
            // name. When --home is repeated, the last folder counts.
            home = words[++next];
        } else if (option == "-h" || option == "--help") {
            // Options act as they are met, so words after this one are not checked.
            return Help({});
        } else if (option == "--version") {
            // Relies on a command registered under the name version, and uses a --home only if it
            // came earlier.
            return Run(*osmir::cli::FindCommand("version"), {}, home);
        } else {
            return UsageMistake("unknown option " + option);
        }
    }
    if (next == words.size()) {
        return UsageMistake("needs a command");
    }
    const std::string& name = words[next];
    std::vector<std::string> args(words.begin() + static_cast<std::ptrdiff_t>(next) + 1,
                                  words.end());
    if (name == "help") {
        return Help(args);
    }
    const Command* command = osmir::cli::FindCommand(name);
    if (command == nullptr) {
        return UsageMistake("unknown command " + name);
    }
    // Only a lone help option is caught here; beside other arguments it is passed on to the
    // command.
    if (args.size() == 1 && (args.front() == "-h" || args.front() == "--help")) {
        osmir::cli::PrintCommandHelp(std::cout, *command);
        return 0;
    }
    return Run(*command, std::move(args), home);
}
