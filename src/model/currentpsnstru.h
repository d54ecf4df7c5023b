// The program's two package documents, the working one and the import one, and the switch
// that chooses which of them every consumer of the model works on.
#pragma once

#include "model/psnstru.h"

#include <filesystem>

namespace osmir {

// Creates both documents afresh and loads each from the field definitions file (uncompressed)
// when it exists; without it both stay without any set. ImportMode is switched off.
void InitPsnStrus(const std::filesystem::path& fieldDefinitionsFile);

// The import document while ImportMode is on, the working document otherwise. Fetch it each
// time it is needed: the switch changes during exchanges.
TPsnStru& CurrentPsnStru();
TPsnStru& WorkingPsnStru();
TPsnStru& ImportPsnStru();

bool ImportMode();
void SetImportMode(bool on);

} // namespace osmir
