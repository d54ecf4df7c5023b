// The registration window's strip of record dialogs: one button edit for each summary field of
// the base record that a dialog composes (the post text, the four highest educations and
// degrees, the professional title, the party membership, the rewards and the assessments),
// bound to its field, labelled with a mnemonic. Its button or Enter opens the field's dialog
// through the editor registry; an edit whose dialog is not registered shows no button.
#pragma once

#include <QWidget>

#include <string_view>
#include <vector>

namespace osmir::edit {
class TRegistrationSheet;
} // namespace osmir::edit

namespace osmir::ui {

class TButtonEdit;

class TRecordEditorStrip : public QWidget {
    Q_OBJECT

public:
    // The summary fields, in the strip's order.
    static const std::vector<std::string_view>& Fields();

    // Binds the edits to the base record of the current document.
    explicit TRecordEditorStrip(QWidget* parent = nullptr);
    // Unbinds them.
    ~TRecordEditorStrip() override;
    TRecordEditorStrip(const TRecordEditorStrip&) = delete;
    TRecordEditorStrip& operator=(const TRecordEditorStrip&) = delete;
    TRecordEditorStrip(TRecordEditorStrip&&) = delete;
    TRecordEditorStrip& operator=(TRecordEditorStrip&&) = delete;

    // The edit of a field ("A0192"), named as the field's control ("btn_A0192").
    TButtonEdit* Edit(std::string_view field) const;
    // Each edit shows what the sheet's cell of its field shows.
    void ShowSheetTexts(edit::TRegistrationSheet& form) const;
};

} // namespace osmir::ui
