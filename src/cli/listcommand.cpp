// osmirctl list: the person list of an organisation or of a name search, as tab-separated lines:
// the person key and the nine columns of the list, a header line first.
#include "cli/arguments.h"
#include "cli/command.h"
#include "data/datamodulestart.h"
#include "data/dtmsql.h"
#include "data/personlistcolumns.h"
#include "data/personlistquery.h"
#include "model/setcodes.h"

#include <ostream>
#include <string>

namespace osmir::cli {
namespace {

struct ListOptions {
    std::string orgCode;
    std::string name;
    Subordinates subordinates = Subordinates::Excluded;
};

ListOptions ParseOptions(const std::vector<std::string>& args) {
    Arguments arguments(args);
    ListOptions options;
    options.subordinates =
        arguments.TakeFlag("--include-sub") ? Subordinates::Included : Subordinates::Excluded;
    options.orgCode = arguments.TakeOption("--org").value_or("");
    options.name = arguments.TakeOption("--name").value_or("");
    arguments.Positionals(0, 0);
    if (options.orgCode.empty() && options.name.empty()) {
        throw UsageError{"needs --org CODE or --name TEXT"};
    }
    return options;
}

std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

void PrintHeader(std::ostream& out) {
    out << kPersonKey;
    for (const TPersonListColumn& column : kPersonListColumns) {
        out << '\t' << Trimmed(column.caption);
    }
    out << '\n';
}

int RunList(CommandContext& context) {
    const ListOptions options = ParseOptions(context.args);
    StartProgramModel(context.paths);
    TPersonList persons;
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
    Command{"list", "[--org CODE] [--include-sub] [--name TEXT]",
            "print the persons of an organisation or of a name search, tab-separated", RunList}};

} // namespace
} // namespace osmir::cli
