// Reading a package that is to change the database.
#include "exchange/receivedpackage.h"

#include "base/errorchain.h"
#include "model/currentpsnstru.h"
#include "model/infoseterror.h"
#include "model/psnstru.h"

#include <exception>
#include <stdexcept>

namespace osmir {

TPsnStru& TReceivedPackage::Load(const std::filesystem::path& file, const TFileProgress& progress) {
    TPsnStru& package = CurrentPsnStru();
    if (&package == &WorkingPsnStru()) {
        throw std::logic_error("a package is read into the import document only");
    }
    try {
        package.LoadFromFile(file, PackageForm::Compressed, progress);
    } catch (const std::exception&) {
        std::throw_with_nested(
            EInfoSetError("the package " + DiagnosticQuote(file.string()) + " cannot be read"));
    }
    package.AdoptSchema(WorkingPsnStru());
    return package;
}

int TReceivedPackage::PersonCount(const TPsnStru& package) {
    return static_cast<int>(package.GetPersonIds().size());
}

} // namespace osmir
