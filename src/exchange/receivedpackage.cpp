// Reading a package that is to change the database.
#include "exchange/receivedpackage.h"

#include "base/errorchain.h"
#include "model/currentpsnstru.h"
#include "model/infoseterror.h"
#include "model/psnstru.h"
#include "model/setcodes.h"

#include <exception>
#include <stdexcept>

namespace osmir {

TPsnStru& TReceivedPackage::Load(TPackageReader& reader, const TFileProgress& progress) {
    TPsnStru& package = CurrentPsnStru();
    if (&package == &WorkingPsnStru()) {
        throw std::logic_error("a package is read into the import document only");
    }
    try {
        reader.LoadDocument(package, progress);
    } catch (const std::exception&) {
        std::throw_with_nested(EInfoSetError(
            "the package " + DiagnosticQuote(reader.File().string()) + " cannot be read"));
    }
    package.AdoptSchema(WorkingPsnStru());
    // Messages about a person's rows name the person, whose row is in the file.
    package.SetPersonNames([file = reader.File(), form = reader.Form()](std::string_view id) {
        return TPackageReader(file, form).PersonName(id);
    });
    return package;
}

int TReceivedPackage::PersonCount(const TPackageReader& reader) {
    return reader.RowCount(kBaseRecordSet);
}

} // namespace osmir
