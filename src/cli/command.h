// A command of osmirctl: its name, its one-line usage, and the function that runs it.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace osmir {
class AppPaths;
}

namespace osmir::cli {

struct CommandContext {
    std::vector<std::string> args; // the words after the command name
    const AppPaths& paths;
    std::ostream& out;
    std::ostream& err;
    std::istream& in;
};

// Runs a command; returns the process exit code. Failures are thrown and reported by main.
using CommandFunction = std::function<int(CommandContext&)>;

// An argument or option of a command, as `help COMMAND` explains it.
struct CommandOption {
    std::string name; // "FILE", "--search TEXT"
    std::string text;
};

struct Command {
    std::string name;
    std::string usage;   // the synopsis of the arguments, e.g. "IN OUT"
    std::string summary; // one line, for the list of commands
    CommandFunction run;
    std::vector<CommandOption> options = {}; // every argument and option of the synopsis
};

// Every command registered so far, ordered by name.
const std::vector<Command>& Commands();
const Command* FindCommand(const std::string& name);

// Registers a command at static initialisation; one per command source file.
struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

// Thrown for a wrong command line; main prints the message with the command's usage.
struct UsageError {
    std::string message;
};

} // namespace osmir::cli
