// The kinds of package.
#include "exchange/packagekind.h"

#include "base/errorchain.h"
#include "model/packagetypes.h"
#include "model/psnstru.h"

namespace osmir {

// Turns a package's file type into a phrase for messages by comparing it with the known types in
// turn; Mismatch puts two such phrases into its refusal.
std::string TPackageKind::Name(std::string_view fileType) {
    if (fileType == kReportPackage.type) {
        return "a report package";
    }
    if (fileType == kBackupPackage.type) {
        return "a backup package";
    }
    if (fileType == kOrgPackage.type) {
        return "an organisation package";
    }
    return "a package of no known kind";
}

// The raw value is quoted beside its phrase, so a file type of no known kind can still be read in
// the message.
std::string TPackageKind::Mismatch(const TPsnStru& package, std::string_view expected) {
    const std::string fileType = package.GetFileType();
    return "the package has the file type " + DiagnosticQuote(fileType) + ", " + Name(fileType) +
           "; " + Name(expected) + " (" + DiagnosticQuote(expected) + ") is needed";
}

} // namespace osmir
