// osmirctl list: the person list of an organisation or of a name search, as tab-separated lines:
// the person key and the nine columns of the list, a header line first.
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/organisations.h"
#include "datamodule/dtmsql.h"
#include "datamodule/personlistcolumns.h"
#include "datamodule/personlistquery.h"
#include "datamodule/programmodel.h"
#include "model/opencodestru.h"
#include "model/setcodes.h"

#include <ostream>
#include <stdexcept>
#include <string>

namespace osmir::cli {
namespace {

// Turns one selector, an organisation code or a name text, into a query and prints the rows it
// finds. ParseOptions settles the command line before RunList starts the program model, so a usage
// mistake is reported without starting it. The model has to run before the organisation code is
// looked up, and the local that holds it lives until the last row is out.
struct ListOptions {
    std::string orgCode;
    std::string name;
    Subordinates subordinates = Subordinates::Excluded;
};

ListOptions ParseOptions(const std::vector<std::string>& args) {
    Arguments arguments(args);
    ListOptions options;
    const OrganisationOption organisation = TakeOrganisationOption(arguments);
    options.orgCode = organisation.orgCode;
    options.subordinates = organisation.subordinates;
    options.name = arguments.TakeOption("--name").value_or("");
    arguments.Positionals(0, 0);
    // Equal emptiness means both or neither was given. With --org 001 alone the test is false ==
    // true and passes; with a name as well it is false == false and is refused.
    if (options.orgCode.empty() == options.name.empty()) {
        // A name search covers every organisation, so the two cannot be combined.
        throw UsageError{"needs either --org CODE or --name TEXT"};
    }
    // Past the test above, an empty code means a name search, so this refuses --include-sub beside
    // --name.
    RequireOrgForSubordinates(organisation);
    return options;
}

// Drops leading spaces only, so "  ab " gives "ab ". A text that is empty or all spaces is
// answered separately, because substr would throw on npos.
std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

// The order here, key first and then the columns, has to match the rows RunList writes.
void PrintHeader(std::ostream& out) {
    out << kPersonKey;
    for (const TPersonListColumn& column : kPersonListColumns) {
        out << '\t' << Trimmed(column.caption);
    }
    out << '\n';
}

int RunList(CommandContext& context) {
    const ListOptions options = ParseOptions(context.args);
    const auto model = StartProgramModel(context.paths);
    if (!options.orgCode.empty()) {
        RequireOrganisation(options.orgCode);
    }
    TPersonList persons;
    // Without a query the list stays empty; the header is still printed and the status is 0.
    if (const auto query =
            BuildPersonListQuery(options.name, options.orgCode, options.subordinates)) {
        dtmSQL().QueryPersonList(*query, persons);
    }
    PrintHeader(context.out);
    for (const TPersonInfo& person : persons) {
        context.out << person.A0000;
        for (const std::string& text : PersonListTexts(person)) {
            context.out << '\t' << text;
        }
        context.out << '\n';
    }
    return 0;
}

const CommandRegistration registration{
    Command{"list",
            "--org CODE [--include-sub] | --name TEXT",
            "print the person list of an organisation or of a name search, tab-separated",
            RunList,
            {{"--org CODE", "the serving staff with a current post in the organisation; XXX: "
                            "other serving staff, YYY: retired staff"},
             {"--include-sub", "with --org: in the organisation or below it"},
             {"--name TEXT", "the persons of every organisation and status whose name or its "
                             "pinyin initials contain TEXT"}}}};

} // namespace
} // namespace osmir::cli
