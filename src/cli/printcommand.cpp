// osmirctl print: the registration or appointment form of the selected persons rendered into
// one file through the page library, without a preview, so that a whole unit's forms print in
// one go.
#include "base/apppaths.h"
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/organisations.h"
#include "cli/pagelibrary.h"
#include "datamodule/dtmsql.h"
#include "datamodule/programmodel.h"
#include "print/cardprint.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace osmir::cli {
namespace {

// Resolves the selection to a list of person keys, lets TCardPrint produce the page document and
// hands that to the page library, then lists the files found on disk. Options are checked before
// the model is started, and persons before the library is loaded, so a mistake in either stops the
// command before anything is rendered. The printer's callback refers to the library and the
// options, which are declared earlier and so outlive it.
constexpr std::array<std::string_view, 7> kFormats{"pdf",  "png",  "jpeg", "bmp",
                                                   "tiff", "html", "rtf"};
// WrittenFiles looks for numbered page files only for these formats; a new format that is split by
// page belongs in both lists.
constexpr std::array<std::string_view, 4> kImageFormats{"png", "jpeg", "bmp", "tiff"};

struct PrintOptions {
    print::TCardForm form = print::TCardForm::Registration;
    std::string orgCode;
    std::vector<std::string> personIds; // in the order given
    Subordinates subordinates = Subordinates::Excluded;
    std::filesystem::path file;
    // ParseOptions assigns this in every case, with its own pdf when --format is absent, so a
    // change of the default has to be made there too.
    std::string format = "pdf";
};

print::TCardForm FormNamed(const std::string& name) {
    if (name == "registration") {
        return print::TCardForm::Registration;
    }
    if (name == "appointment") {
        return print::TCardForm::Appointment;
    }
    throw UsageError{"the form is registration or appointment, not " + name};
}

PrintOptions ParseOptions(const std::vector<std::string>& args) {
    Arguments arguments(args);
    PrintOptions options;
    const OrganisationOption organisation = TakeOrganisationOption(arguments);
    options.orgCode = organisation.orgCode;
    options.subordinates = organisation.subordinates;
    // Each call takes one occurrence, until none is left. `--person A --person B` gives A, B; a
    // key given twice is kept twice.
    while (std::optional<std::string> person = arguments.TakeOption("--person")) {
        options.personIds.push_back(std::move(*person));
    }
    options.file = arguments.TakeOption("--out").value_or("");
    options.format = arguments.TakeOption("--format").value_or("pdf");
    options.form = FormNamed(arguments.Positionals(1, 1).front());
    // True when both or neither was given. One --person without --org compares true with false and
    // passes.
    if (options.orgCode.empty() == options.personIds.empty()) {
        throw UsageError{"give either --org or --person"};
    }
    // With --person the code is empty at this point, so --include-sub beside it is refused.
    RequireOrgForSubordinates(organisation);
    if (options.file.empty()) {
        throw UsageError{"--out FILE is required"};
    }
    // The match is exact, so PDF in capitals is refused. Checking here reports a wrong format
    // before any form is built.
    if (std::ranges::find(kFormats, options.format) == kFormats.end()) {
        throw UsageError{"--format is one of pdf, png, jpeg, bmp, tiff, html, rtf, not " +
                         options.format};
    }
    return options;
}

// The files the library wrote: one, or for images of several pages one per page, named
// base_1, base_2, … beside it.
std::vector<std::filesystem::path> WrittenFiles(const std::filesystem::path& file,
                                                std::string_view format) {
    // An image format is also answered with the plain name when a file of that name exists; only
    // otherwise are numbered pages looked for.
    if (std::ranges::find(kImageFormats, format) == kImageFormats.end() ||
        std::filesystem::exists(file)) {
        return {file};
    }
    std::vector<std::filesystem::path> pages;
    // For out/form.png the base is out/form, and the names tried are out/form_1.png,
    // out/form_2.png and so on.
    const std::filesystem::path base = file.parent_path() / file.stem();
    // The first number without a file ends the search, so pages are counted without gaps. If not
    // even _1 exists, the result is empty and no name is printed.
    for (int page = 1;; ++page) {
        std::filesystem::path name = base;
        // += appends to the file name itself, where / would begin a new path component.
        name += "_" + std::to_string(page) + file.extension().string();
        if (!std::filesystem::exists(name)) {
            return pages;
        }
        pages.push_back(std::move(name));
    }
}

int RunPrint(CommandContext& context) {
    const PrintOptions options = ParseOptions(context.args);
    const auto model = StartProgramModel(context.paths);
    TdtmSQL& dataModule = dtmSQL();
    std::vector<std::string> persons;
    // ParseOptions let exactly one kind of selection through, so only one of this branch and the
    // loop below adds persons.
    if (options.personIds.empty()) {
        persons = PersonOrOrganisation(dataModule, {}, options.orgCode, options.subordinates);
    }
    for (const std::string& personId : options.personIds) {
        // Called for its check alone: it throws on an unknown key, and its result would be the
        // same key again.
        PersonOrOrganisation(dataModule, personId, {}, options.subordinates);
        persons.push_back(personId);
    }
    // Only an organisation can lead here, as a selection by key holds at least one person.
    if (persons.empty()) {
        context.err << "no person to print\n";
        return 1;
    }
    const TPageLibrary library(TPageLibrary::BesideExecutable());
    print::TCardPrint printer(context.paths, dataModule, [&](const std::string& xml) {
        library.RenderToFile(xml, options.file, options.format);
    });
    printer.Print(options.form, persons);
    // Has to follow Print, because the names are found by looking at what is on disk.
    for (const std::filesystem::path& file : WrittenFiles(options.file, options.format)) {
        context.out << file.string() << '\n';
    }
    return 0;
}

const CommandRegistration registration{Command{
    "print",
    "registration|appointment (--person A0000... | --org CODE [--include-sub]) --out FILE "
    "[--format FORMAT]",
    "render persons' registration or appointment forms into one file, one page set per person",
    RunPrint,
    {{"registration|appointment", "the form: 公务员登记表 or 干部任免审批表"},
     {"--person A0000", "the person of that key; repeated, each person in the order given"},
     {"--org CODE", "the serving staff with a current post in the organisation; XXX: other "
                    "serving staff, YYY: retired staff"},
     {"--include-sub", "with --org: in the organisation or below it"},
     {"--out FILE", "the file written; images of several pages are written one file per page, "
                    "FILE's name with _1, _2, … before its suffix"},
     {"--format FORMAT", "pdf (the default), png, jpeg, bmp, tiff, html or rtf"}}}};

} // namespace
} // namespace osmir::cli
