// osmirctl codes: prints a code table of the program folder as an indented tree, or the
// results of a quick search in it, one node per line.
#include "base/apppaths.h"
#include "base/asciicase.h"
#include "cli/arguments.h"
#include "cli/codetreeprinter.h"
#include "cli/command.h"
#include "model/opencodestru.h"

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace osmir::cli {
namespace {

int RunCodes(CommandContext& context) {
    Arguments arguments(context.args);
    const std::optional<std::string> searchText = arguments.TakeOption("--search");
    const std::string tableName = arguments.Positionals(1, 1).front();
    InitCodeTables(context.paths.CodeTableFile());
    TOpenCodeTable* table = CodeTables().GetTable(tableName, "", TableReload::Keep);
    if (table == nullptr) {
        throw std::runtime_error("no code table " + tableName);
    }
    if (!searchText) {
        PrintCodeTree(context.out, *table);
        return 0;
    }
    // Searches compare with upper-case captions and initials; callers pass upper case.
    TCodeMatches results;
    table->Search(UpperAscii(*searchText), results);
    for (const TCodeMatch& match : results) {
        context.out << match.Code << ' ' << match.Node->GetCaption() << '\n';
    }
    return 0;
}

const CommandRegistration registration{
    Command{"codes", "TABLE [--search TEXT]",
            "print a code table as an indented tree, or the nodes a quick search finds", RunCodes}};

} // namespace
} // namespace osmir::cli
