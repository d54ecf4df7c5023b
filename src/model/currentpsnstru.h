// The program's two package documents, the working one and the import one, and the switch
// that chooses which of them every consumer of the model works on.
#pragma once

#include "model/psnstru.h"

#include <filesystem>

namespace osmir {

class TPackageDocuments {
public:
    // Both documents loaded from the field definitions file (uncompressed) when it exists;
    // without it both stay without any set. ImportMode starts switched off. Throws
    // EInfoSetError naming the file, with the cause nested, when it cannot be read.
    explicit TPackageDocuments(const std::filesystem::path& fieldDefinitionsFile);

    TPsnStru Working;
    TPsnStru Import;
    bool ImportMode = false;
};

// The documents in force (see ProcessWide); each throws std::logic_error while there are none.
// The import document while ImportMode is on, the working document otherwise. Fetch it each
// time it is needed: the switch changes during exchanges.
TPsnStru& CurrentPsnStru();
TPsnStru& WorkingPsnStru();
TPsnStru& ImportPsnStru();

bool ImportMode();
void SetImportMode(bool on);

} // namespace osmir
