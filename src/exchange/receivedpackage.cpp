// Reading a package that is to change the database.
#include "exchange/receivedpackage.h"

#include "model/currentpsnstru.h"
#include "model/psnstru.h"

#include <stdexcept>

namespace osmir {

TPsnStru& TReceivedPackage::Load(const std::filesystem::path& file, const TFileProgress& progress) {
    TPsnStru& package = CurrentPsnStru();
    if (&package == &WorkingPsnStru()) {
        throw std::logic_error("a package is read into the import document only");
    }
    package.LoadFromFile(file, PackageForm::Compressed, progress);
    package.AdoptSchema(WorkingPsnStru());
    return package;
}

int TReceivedPackage::PersonCount(const TPsnStru& package) {
    return static_cast<int>(package.GetPersonIds().size());
}

} // namespace osmir
