// Switches ImportMode on for the life of a scope and off again on every way out of it, as
// every exchange operation must.
#pragma once

#include "model/currentpsnstru.h"

namespace osmir {

class ImportModeScope {
public:
    ImportModeScope() { SetImportMode(true); }
    ~ImportModeScope() { SetImportMode(false); }
    ImportModeScope(const ImportModeScope&) = delete;
    ImportModeScope& operator=(const ImportModeScope&) = delete;
};

} // namespace osmir
