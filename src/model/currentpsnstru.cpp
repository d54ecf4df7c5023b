// The two package documents of a program run.
#include "model/currentpsnstru.h"

#include "base/processwide.h"
#include "model/infoseterror.h"

#include <exception>

namespace osmir {

namespace {

// The two documents and the import switch live in one process-wide object, and the free functions
// below all reach it through this accessor, so they fail alike while none is in force.
// CurrentPsnStru reads the switch on each call: SetImportMode decides what the next call returns,
// but a reference already handed out keeps naming the same document.
TPackageDocuments& DocumentsInForce() {
    return ProcessWide<TPackageDocuments>::Required("the package documents have not been created");
}

} // namespace

TPackageDocuments::TPackageDocuments(const std::filesystem::path& fieldDefinitionsFile) {
    if (!std::filesystem::exists(fieldDefinitionsFile)) {
        return;
    }
    try {
        Working.LoadFromFile(fieldDefinitionsFile, PackageForm::Plain);
        // Each document reads the file for itself. If either load fails, the constructor ends with
        // an exception, so no object with only one document loaded comes into being.
        Import.LoadFromFile(fieldDefinitionsFile, PackageForm::Plain);
    } catch (const std::exception&) {
        std::throw_with_nested(EInfoSetError("the field definitions \"" +
                                             fieldDefinitionsFile.string() + "\" cannot be read"));
    }
}

TPsnStru& CurrentPsnStru() {
    return ImportMode() ? ImportPsnStru() : WorkingPsnStru();
}

TPsnStru& WorkingPsnStru() {
    return DocumentsInForce().Working;
}

TPsnStru& ImportPsnStru() {
    return DocumentsInForce().Import;
}

bool ImportMode() {
    return DocumentsInForce().ImportMode;
}

void SetImportMode(bool on) {
    DocumentsInForce().ImportMode = on;
}

} // namespace osmir
