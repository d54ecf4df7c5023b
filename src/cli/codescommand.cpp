// osmirctl codes: prints a code table of the program folder as an indented tree, or the
// results of a quick search in it, one node per line.
#include "cli/codetreeprinter.h"
#include "cli/command.h"
#include "model/opencodestru.h"
#include "store/apppaths.h"
#include "store/asciicase.h"

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace osmir::cli {
namespace {

int RunCodes(CommandContext& context) {
    const auto& args = context.args;
    std::optional<std::string> searchText;
    if (args.size() == 3 && args[1] == "--search") {
        searchText = args[2];
    } else if (args.size() != 1) {
        throw UsageError{"needs a table name and at most one search text"};
    }
    InitCodeTables(context.paths.CodeTableFile());
    TOpenCodeTable* table = CodeTables().GetTable(args[0], "", false);
    if (table == nullptr) {
        throw std::runtime_error("no code table " + args[0]);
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
