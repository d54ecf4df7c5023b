// The editor registry: the editor names that a field's a:clk may hold, mapped to editor classes.
#pragma once

#include "model/absformhand.h"

#include <string>
#include <string_view>
#include <vector>

namespace osmir {

class TFactory {
public:
    struct RMethod {
        std::string Name; // lower case
        const TEditorClass* Class;
        std::string Caption; // stored, not used by the lookups
    };

    // Appends an entry; a name registered twice keeps both, lookups find the first.
    void RegisterEditor(std::string_view name, std::string_view caption,
                        const TEditorClass& editorClass);
    // The class of the first entry whose name equals the name regardless of case, or none.
    const TEditorClass* FindEditor(std::string_view name) const;
    // Removes every entry of that class.
    void UnregisterEditor(const TEditorClass& editorClass);

    const std::vector<RMethod>& Entries() const { return entries_; }

private:
    std::vector<RMethod> entries_;
};

// The program's registry in force (see ProcessWide); throws std::logic_error while there is
// none.
TFactory& EditorFactory();

// What a field's button does: finds the editor named by a:clk, creates it, runs it on the
// field and frees it (also when it throws). Returns false when no editor has that name.
bool RunFieldEditor(const TFactory& factory, std::string_view editorName, TFieldInfo& field);

} // namespace osmir
