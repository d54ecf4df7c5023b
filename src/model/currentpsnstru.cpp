// The two package documents of a program run.
#include "model/currentpsnstru.h"

#include <memory>

namespace osmir {

namespace {

struct Documents {
    std::unique_ptr<TPsnStru> working = std::make_unique<TPsnStru>();
    std::unique_ptr<TPsnStru> import = std::make_unique<TPsnStru>();
    bool importMode = false;
};

Documents& TheDocuments() {
    static Documents documents;
    return documents;
}

} // namespace

void InitPsnStrus(const std::filesystem::path& fieldDefinitionsFile) {
    Documents& documents = TheDocuments();
    documents.importMode = false;
    documents.working = std::make_unique<TPsnStru>();
    documents.import = std::make_unique<TPsnStru>();
    if (std::filesystem::exists(fieldDefinitionsFile)) {
        documents.working->LoadFromFile(fieldDefinitionsFile, PackageForm::Plain);
        documents.import->LoadFromFile(fieldDefinitionsFile, PackageForm::Plain);
    }
}

TPsnStru& CurrentPsnStru() {
    return ImportMode() ? ImportPsnStru() : WorkingPsnStru();
}

TPsnStru& WorkingPsnStru() {
    return *TheDocuments().working;
}

TPsnStru& ImportPsnStru() {
    return *TheDocuments().import;
}

bool ImportMode() {
    return TheDocuments().importMode;
}

void SetImportMode(bool on) {
    TheDocuments().importMode = on;
}

} // namespace osmir
