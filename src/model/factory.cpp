// The editor registry.
#include "model/factory.h"

#include "base/asciicase.h"
#include "base/processwide.h"

#include <algorithm>

namespace osmir {

// Keeps editor classes in order of registration under lower-case names; FindEditor lowers the
// requested name as well, so letter case never decides a match. An entry holds only the address of
// the caller's TEditorClass, which must therefore outlive the entry. RunFieldEditor builds on the
// lookup and creates a fresh editor for each run.
void TFactory::RegisterEditor(std::string_view name, std::string_view caption,
                              const TEditorClass& editorClass) {
    entries_.push_back(RMethod{LowerAscii(name), &editorClass, std::string(caption)});
}

const TEditorClass* TFactory::FindEditor(std::string_view name) const {
    const std::string lower = LowerAscii(name);
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const RMethod& entry) { return entry.Name == lower; });
    return found == entries_.end() ? nullptr : found->Class;
}

void TFactory::UnregisterEditor(const TEditorClass& editorClass) {
    // Compares addresses, not names: a class registered under several names loses them all, and a
    // later entry with the same name but another class becomes the one found.
    std::erase_if(entries_, [&](const RMethod& entry) { return entry.Class == &editorClass; });
}

TFactory& EditorFactory() {
    return ProcessWide<TFactory>::Required("the editor registry has not been created");
}

bool RunFieldEditor(const TFactory& factory, std::string_view editorName, TFieldInfo& field) {
    const TEditorClass* editorClass = factory.FindEditor(editorName);
    if (editorClass == nullptr) {
        return false;
    }
    const std::unique_ptr<TAbsFormHand> editor = editorClass->create();
    editor->Execute(field);
    return true;
}

} // namespace osmir
