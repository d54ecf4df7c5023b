// What only a window can do for the registration form's editing rules: the code picker, the
// photo dialog, measuring the resume in the screen's font, the resume editor over its cell and
// the clipboard. The rules decide when; the host only does it and reports what the user did.
#pragma once

#include "edit/cellrange.h"
#include "model/codesearch.h"

#include <optional>
#include <string>

namespace osmir {
class TFieldInfo;
} // namespace osmir

namespace osmir::edit {

// The resume laid into the resume cell's box: the font size chosen, the indent of wrapped lines
// in points and the text with its soft wraps made explicit.
struct TResumeFit {
    int fontSize = 12;
    int indent = 0;
    std::string text;
};

// What the photo dialog did: a new photo with its JPEG bytes, the photo removed, or nothing.
struct TPhotoEdit {
    enum class TKind { Unchanged, Replaced, Removed };
    TKind kind = TKind::Unchanged;
    std::string jpegBytes;
};

class TRegistrationHost {
public:
    TRegistrationHost() = default;
    virtual ~TRegistrationHost() = default;
    TRegistrationHost(const TRegistrationHost&) = delete;
    TRegistrationHost& operator=(const TRegistrationHost&) = delete;

    // The code picker on the field (of its set's current row). The pick, with code and caption
    // both empty when the user cleared the field; nothing when the user cancelled.
    virtual std::optional<TCodePick> PickCode(TFieldInfo& field) = 0;
    // The photo dialog for the person, shown modally.
    virtual TPhotoEdit EditPhoto(const std::string& personId) = 0;
    // Lays `text` (lines separated by CR LF) into the resume box at the largest size that fits.
    virtual TResumeFit FitResume(const std::string& text, bool hangingIndent) = 0;
    // The resume editor over the cells of `range`, filled with `text` at the font size and
    // indent given, focused, the caret at the end. Called again while it is open it only
    // refills it.
    virtual void ShowResumeEditor(const TCellRange& range, const std::string& text, int fontSize,
                                  int indent) = 0;
    virtual void HideResumeEditor() = 0;
    virtual bool ResumeEditorVisible() const = 0;
    // The clipboard's plain text, empty when it holds none.
    virtual std::string ClipboardText() = 0;
};

} // namespace osmir::edit
