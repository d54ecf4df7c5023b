// osmirctl: the command-line tool over the program's core.
#include "base/apppaths.h"
#include "base/errorchain.h"
#include "cli/command.h"

#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

void PrintUsage(std::ostream& out) {
    out << "usage: osmirctl [--home DIR] COMMAND [ARGS...]\n"
           "  --home DIR   work on the program folder DIR instead of the executable's folder\n\n"
           "commands:\n";
    for (const auto& command : osmir::cli::Commands()) {
        out << "  " << command.name;
        if (!command.usage.empty()) {
            out << ' ' << command.usage;
        }
        out << "\n      " << command.summary << '\n';
    }
}

} // namespace

int main(int argc, char* argv[]) {
    std::vector<std::string> words(argv + 1, argv + argc);
    std::optional<std::string> home;
    std::size_t next = 0;
    while (next < words.size() && words[next].starts_with("--")) {
        if (words[next] == "--home" && next + 1 < words.size()) {
            home = words[next + 1];
            next += 2;
        } else {
            std::cerr << "osmirctl: unknown option " << words[next] << '\n';
            PrintUsage(std::cerr);
            return 2;
        }
    }
    if (next == words.size()) {
        PrintUsage(std::cerr);
        return 2;
    }
    const std::string name = words[next];
    if (name == "help") {
        PrintUsage(std::cout);
        return 0;
    }
    const auto* command = osmir::cli::FindCommand(name);
    if (command == nullptr) {
        std::cerr << "osmirctl: unknown command " << name << '\n';
        PrintUsage(std::cerr);
        return 2;
    }
    const osmir::AppPaths paths = home ? osmir::AppPaths(*home) : osmir::AppPaths::FromExecutable();
    osmir::cli::CommandContext context{
        {words.begin() + static_cast<std::ptrdiff_t>(next) + 1, words.end()},
        paths,
        std::cout,
        std::cerr};
    try {
        return command->run(context);
    } catch (const osmir::cli::UsageError& error) {
        std::cerr << "osmirctl " << name << ": " << error.message << '\n'
                  << "usage: osmirctl " << name << ' ' << command->usage << '\n';
        return 2;
    } catch (const std::exception& error) {
        std::cerr << osmir::DescribeError(error) << '\n';
        return 1;
    }
}
