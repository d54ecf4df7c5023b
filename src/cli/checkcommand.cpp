// osmirctl check: every selected person opened into the registration sheet as the form opens
// them, and the save's checks run on the sheet without storing anything. One tab-separated line
// per person refused: the person key, the name, the cell the cursor goes to and the message.
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/organisations.h"
#include "datamodule/dtmsql.h"
#include "datamodule/organisationpersons.h"
#include "datamodule/programmodel.h"
#include "edit/registrationcheck.h"
#include "model/opencodestru.h"
#include "model/setcodes.h"
#include "sqlite/sqlitetable.h"

#include <ostream>
#include <string>
#include <vector>

namespace osmir::cli {
namespace {

// Runs the save checks on persons from the command line and prints a tab-separated table of those
// refused. The words are parsed into a CheckOptions first, so a wrong command line ends the
// command before the program model is started. After that come the model, the keys of the persons,
// and one check object that takes them in order. An empty string in CheckOptions counts as an
// option not given, and orgCode and personId are not both filled once parsing has succeeded.
struct CheckOptions {
    std::string orgCode;
    std::string personId;
    Subordinates subordinates = Subordinates::Excluded;
};

CheckOptions ParseOptions(const std::vector<std::string>& args) {
    Arguments arguments(args);
    CheckOptions options;
    const OrganisationOption organisation = TakeOrganisationOption(arguments);
    options.orgCode = organisation.orgCode;
    options.subordinates = organisation.subordinates;
    options.personId = arguments.TakeOption("--person").value_or("");
    // Comes after the options are taken out: with a range of 0 to 0, a word still left, such as a
    // misspelt option, ends in a UsageError.
    arguments.Positionals(0, 0);
    if (!options.orgCode.empty() && !options.personId.empty()) {
        throw UsageError{"--org and --person cannot be combined"};
    }
    RequireOrgForSubordinates(organisation);
    return options;
}

std::vector<std::string> EveryPerson(TdtmSQL& dataModule) {
    std::vector<std::string> ids;
    const auto table = dataModule.Database().Query("select A0000 from A01 order by A0000");
    for (; !table->Eof(); table->MoveNext()) {
        ids.push_back(table->RawText(0));
    }
    return ids;
}

// With neither option it is everybody; ParseOptions has already ruled out both being set.
std::vector<std::string> SelectedPersons(const CheckOptions& options, TdtmSQL& dataModule) {
    if (options.personId.empty() && options.orgCode.empty()) {
        return EveryPerson(dataModule);
    }
    return PersonOrOrganisation(dataModule, options.personId, options.orgCode,
                                options.subordinates);
}

int RunCheck(CommandContext& context) {
    const CheckOptions options = ParseOptions(context.args);
    // Held in a named local so that it lives until the return, past the last use of dataModule and
    // CodeTables().
    const auto model = StartProgramModel(context.paths);
    TdtmSQL& dataModule = dtmSQL();
    const std::vector<std::string> persons = SelectedPersons(options, dataModule);
    edit::TRegistrationCheck check(context.paths, dataModule, CodeTables());
    context.out << kPersonKey << "\t姓名\t单元格\t提示\n";
    int refused = 0;
    for (const std::string& personId : persons) {
        if (const auto refusal = check.Check(personId)) {
            ++refused;
            context.out << refusal->personId << '\t' << refusal->name << '\t' << refusal->cell
                        << '\t' << refusal->message << '\n';
        }
    }
    // The status tells whether somebody was refused, not how many: three refusals still give 1.
    return refused == 0 ? 0 : 1;
}

const CommandRegistration registration{Command{
    "check",
    "[--org CODE [--include-sub] | --person A0000]",
    "run the registration form's save checks on persons, printing those refused",
    RunCheck,
    {{"--org CODE", "the serving staff with a current post in the organisation; XXX: other "
                    "serving staff, YYY: retired staff; without --org and --person: everybody"},
     {"--include-sub", "with --org: in the organisation or below it"},
     {"--person A0000", "the one person of that key"}}}};

} // namespace
} // namespace osmir::cli
