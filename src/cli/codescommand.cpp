// osmirctl codes: the code tables of the program folder with their captions and sizes, or one
// table as an indented tree, or the results of a quick search in it, one node per line. The
// organisation table "B01" is the database's, in the mode asked for.
#include "base/apppaths.h"
#include "base/asciicase.h"
#include "cli/arguments.h"
#include "cli/codetreeprinter.h"
#include "cli/command.h"
#include "datamodule/programmodel.h"
#include "model/codetableuses.h"
#include "model/setcodes.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace osmir::cli {
namespace {

// The caption of the first field that names the table, as the field definitions give it.
std::string CaptionOf(const std::vector<TCodeTableUse>& uses, const std::string& table) {
    // When several fields name the table, the first in the order of `uses` wins. A table that no
    // field names gets an empty caption, so its row is still printed with that column blank.
    const auto use = std::find_if(uses.begin(), uses.end(),
                                  [&](const TCodeTableUse& each) { return each.Table == table; });
    return use == uses.end() ? std::string() : use->FieldCaption;
}

void ListTables(CommandContext& context) {
    const auto model = StartProgramModel(context.paths);
    const std::vector<TCodeTableUse> uses = CodeTableUses(WorkingPsnStru());
    context.out << "table\tcaption\tnodes\n";
    for (const TOpenCodeTable* table : CodeTables().Tables()) {
        context.out << table->Name() << '\t' << CaptionOf(uses, table->Name()) << '\t'
                    << table->NodeCount() << '\n';
    }
    // The organisation table is fetched by its own call and gets the last row, after the loop. If
    // it cannot be had, the row still appears, with 0 nodes.
    const std::string orgTable(kOrgSet);
    const TOpenCodeTable* orgs =
        CodeTables().GetOrgTable(OrgTableMode::Organisations, TableReload::Keep);
    context.out << orgTable << '\t' << CaptionOf(uses, orgTable) << '\t'
                << (orgs == nullptr ? 0 : orgs->NodeCount()) << '\n';
}

// Without a search text the whole tree is printed; with one, the matches come as a flat list
// without indent, in the order Search put them in.
void PrintTable(CommandContext& context, TOpenCodeTable& table,
                const std::optional<std::string>& searchText) {
    if (!searchText) {
        PrintCodeTree(context.out, table);
        return;
    }
    // Searches compare with upper-case captions and initials; callers pass upper case.
    TCodeMatches results;
    table.Search(UpperAscii(*searchText), results);
    for (const TCodeMatch& match : results) {
        context.out << match.Code << ' ' << match.Node->GetCaption() << '\n';
    }
}

int RunCodes(CommandContext& context) {
    Arguments arguments(context.args);
    // Both options go out before the positionals are read, or their values would count as tables.
    // From "B01 --search x --mode 2" only "B01" is left.
    const std::optional<std::string> searchText = arguments.TakeOption("--search");
    const std::optional<std::string> mode = arguments.TakeOption("--mode");
    const std::vector<std::string> tables = arguments.Positionals(0, 1);
    if (tables.empty()) {
        // Without a table there is nothing to search and no mode to apply, so the two options are
        // refused here instead of being dropped silently.
        if (searchText || mode) {
            throw UsageError{"--search and --mode need a TABLE"};
        }
        ListTables(context);
        return 0;
    }
    const std::string& name = tables.front();
    if (name == kOrgSet) {
        // The mode is checked as text before the model is started, so a wrong value costs no
        // opening of the database.
        const std::string orgMode = mode.value_or("1");
        if (orgMode != "1" && orgMode != "2" && orgMode != "3") {
            throw UsageError{"--mode needs 1, 2 or 3"};
        }
        const auto model = StartProgramModel(context.paths);
        PrintTable(context, *CodeTables().GetTable(name, orgMode, TableReload::Keep), searchText);
        return 0;
    }
    if (mode) {
        throw UsageError{"--mode is for the organisation table B01 only"};
    }
    // Other tables are read straight from the code table file, without StartProgramModel. `table`
    // is obtained from codeTables, which therefore stays in scope until the printing is done.
    TOpenCodeStru codeTables(context.paths.CodeTableFile());
    TOpenCodeTable* table = codeTables.GetTable(name, "", TableReload::Keep);
    if (table == nullptr) {
        // Not a UsageError: the command line was well formed, and it is the name that the file
        // does not have.
        throw std::runtime_error("no code table " + name);
    }
    PrintTable(context, *table, searchText);
    return 0;
}

const CommandRegistration registration{
    Command{"codes",
            "[TABLE [--search TEXT] [--mode 1|2|3]]",
            "list the code tables, or print one as an indented tree",
            RunCodes,
            {{"(no TABLE)", "every table with the caption of the field that names it and its "
                            "number of nodes, tab-separated"},
             {"TABLE", "the table as a tree, each node with its code; B01 is the organisation "
                       "table of the database"},
             {"--search TEXT", "only the nodes that a quick search finds: TEXT in the caption "
                               "or its pinyin initials"},
             {"--mode 1|2|3", "for B01: 1 the organisations alone (the default), 2 with other "
                              "serving and retired staff, 3 with other units"}}}};

} // namespace
} // namespace osmir::cli
