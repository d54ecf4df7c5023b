// osmirctl pkg-info: the header attributes of a package and the number of rows of each set.
#include "base/errorchain.h"
#include "cli/arguments.h"
#include "cli/command.h"
#include "model/infoseterror.h"
#include "model/psnstru.h"

#include <exception>
#include <ostream>

namespace osmir::cli {
namespace {

// Loads a package, prints its header attributes and then counts the rows set by set. Output starts
// only after the load has succeeded, so a file that cannot be read leaves nothing on standard
// output. Each set has its rows loaded just before they are counted.
void PrintRowCount(std::ostream& out, TCommonStru& set) {
    set.LoadRows("");
    out << set.SetCode() << ": " << set.RowCount() << " rows\n";
}

int PrintPackageInfo(CommandContext& context) {
    Arguments arguments(context.args);
    // Taken before the positionals, so that only the file name is left for the count of exactly
    // one.
    const PackageForm form =
        arguments.TakeFlag("--plain") ? PackageForm::Plain : PackageForm::Compressed;
    const std::string fileName = arguments.Positionals(1, 1).front();
    TPsnStru package;
    try {
        package.LoadFromFile(fileName, form);
    } catch (const std::exception&) {
        // The reader's exception stays nested inside the one that names the file, so both the file
        // and the cause can be reported.
        std::throw_with_nested(
            EInfoSetError("the package " + DiagnosticQuote(fileName) + " cannot be read"));
    }
    std::ostream& out = context.out;
    out << "a:type: " << package.GetFileType() << '\n'
        << "a:linkpsn: " << package.GetLinkPsn() << '\n'
        << "a:linktel: " << package.GetLinkTel() << '\n'
        << "a:b0111: " << package.GetB0111() << '\n'
        << "a:orgname: " << package.GetOrgName() << '\n'
        << "a:orgid: " << package.GetOrgId() << '\n'
        << "a:b0194: " << package.GetB0194() << '\n';
    for (int i = 0; i < package.SetCount(); ++i) {
        PrintRowCount(out, package.GetSet(i));
    }
    // The organisation set is asked for apart from the indexed ones and can be null; then it gets
    // no line, not a count of 0.
    if (package.OrgSet() != nullptr) {
        PrintRowCount(out, *package.OrgSet());
    }
    return 0;
}

const CommandRegistration registration{
    Command{"pkg-info",
            "FILE [--plain]",
            "print a package's header and its rows per set",
            PrintPackageInfo,
            {{"FILE", "a package file (.vqup, .vqdb, .vqun)"},
             {"--plain", "FILE is not compressed (as Db/xxvq.xml)"}}}};

} // namespace
} // namespace osmir::cli
