// The table of osmirctl commands, filled by the command source files at start.
#include "cli/command.h"

#include <algorithm>
#include <utility>

namespace osmir::cli {

namespace {
// Keeps the registered commands in one vector sorted by name. The vector is a local static built
// on first use, so registrations in other source files can fill it in whatever order they are
// initialised. An insertion may move the entries, so a pointer from FindCommand holds only until
// the next registration.
std::vector<Command>& Table() {
    static std::vector<Command> table;
    return table;
}
} // namespace

const std::vector<Command>& Commands() {
    return Table();
}

const Command* FindCommand(const std::string& name) {
    const auto& table = Table();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const Command& command) { return command.name == name; });
    return found == table.end() ? nullptr : &*found;
}

CommandRegistration::CommandRegistration(Command command) {
    auto& table = Table();
    // An equal name is inserted before the entry already there, so FindCommand then returns the
    // one registered last.
    const auto position = std::lower_bound(
        table.begin(), table.end(), command.name,
        [](const Command& entry, const std::string& name) { return entry.name < name; });
    table.insert(position, std::move(command));
}

} // namespace osmir::cli
