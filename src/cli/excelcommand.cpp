// osmirctl excel: the registration sheet of each selected person saved as a workbook with the
// photo, one file per person in the output folder, named as the batch export names them.
#include "base/apppaths.h"
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/organisations.h"
#include "datamodule/dtmsql.h"
#include "datamodule/programmodel.h"
#include "edit/excelexport.h"
#include "edit/registrationcallbacks.h"
#include "edit/registrationsheet.h"
#include "model/opencodestru.h"

#include <ostream>
#include <string>
#include <vector>

namespace osmir::cli {
namespace {

struct ExcelOptions {
    std::string orgCode;
    std::string personId;
    Subordinates subordinates = Subordinates::Excluded;
    std::string folder;
};

ExcelOptions ParseOptions(const std::vector<std::string>& args) {
    Arguments arguments(args);
    ExcelOptions options;
    const OrganisationOption organisation = TakeOrganisationOption(arguments);
    options.orgCode = organisation.orgCode;
    options.subordinates = organisation.subordinates;
    options.personId = arguments.TakeOption("--person").value_or("");
    options.folder = arguments.TakeOption("--out").value_or("");
    arguments.Positionals(0, 0);
    if (options.orgCode.empty() == options.personId.empty()) {
        throw UsageError{"give either --org or --person"};
    }
    RequireOrgForSubordinates(organisation);
    if (options.folder.empty()) {
        throw UsageError{"--out FOLDER is required"};
    }
    return options;
}

// Opening a person for export asks nothing; a message the form would show goes to the error
// stream.
class ConsoleCallbacks final : public edit::TRegistrationCallbacks {
public:
    explicit ConsoleCallbacks(std::ostream& err) : err_(err) {}
    bool AskYesNo(const edit::TFormPrompt& /*question*/) override { return false; }
    edit::TFormAnswer AskYesNoCancel(const edit::TFormPrompt& /*question*/) override {
        return edit::TFormAnswer::Cancel;
    }
    void ShowMessage(const edit::TFormPrompt& message) override { err_ << message.text << '\n'; }
    void ShowError(const edit::TFormPrompt& message, const std::string& details) override {
        err_ << message.text << ' ' << details << '\n';
    }

private:
    std::ostream& err_;
};

int RunExcel(CommandContext& context) {
    const ExcelOptions options = ParseOptions(context.args);
    const auto model = StartProgramModel(context.paths);
    TdtmSQL& dataModule = dtmSQL();
    const std::vector<std::string> persons =
        PersonOrOrganisation(dataModule, options.personId, options.orgCode, options.subordinates);
    ConsoleCallbacks callbacks(context.err);
    // The photo comes from the database: the program folder's photo files stay as they are.
    edit::TRegistrationSheet form(context.paths, dataModule, CodeTables(), callbacks,
                                  edit::TPhotoFiles::Untouched);
    const edit::TExcelBatchResult result = edit::ExportExcelFiles(form, options.folder, persons);
    for (const auto& file : result.files) {
        context.out << file.string() << '\n';
    }
    if (!result.ok) {
        context.err << result.failure << '\n';
        return 1;
    }
    return 0;
}

const CommandRegistration registration{Command{
    "excel",
    "(--person A0000 | --org CODE [--include-sub]) --out FOLDER",
    "save persons' registration sheets as workbooks with their photos, one file per person",
    RunExcel,
    {{"--person A0000", "the one person of that key"},
     {"--org CODE", "the serving staff with a current post in the organisation; XXX: other "
                    "serving staff, YYY: retired staff"},
     {"--include-sub", "with --org: in the organisation or below it"},
     {"--out FOLDER", "the folder the workbooks go into, created when missing; each is named "
                      "name_A0000.xlsx"}}}};

} // namespace
} // namespace osmir::cli
