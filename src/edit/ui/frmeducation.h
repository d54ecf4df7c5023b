// The education dialog and the degree dialog: one row of the education set of the document in
// force, of the category the invoking field names, in bound boxes, saved or deleted; the base
// record's education or degree written back. The decisions are TEducationEditing's.
#pragma once

#include "edit/educationediting.h"

#include <QDialog>

#include <optional>
#include <string>
#include <string_view>

namespace osmir {
class TFieldInfo;
} // namespace osmir

namespace osmir::ui {

class TButtonEdit;

class TfrmEducation : public QDialog {
    Q_OBJECT

public:
    // Binds the boxes to the current document's fields.
    explicit TfrmEducation(edit::TEducationKind kind, QWidget* parent = nullptr);
    // Unbinds them.
    ~TfrmEducation() override;
    TfrmEducation(const TfrmEducation&) = delete;
    TfrmEducation& operator=(const TfrmEducation&) = delete;
    TfrmEducation(TfrmEducation&&) = delete;
    TfrmEducation& operator=(TfrmEducation&&) = delete;

    // The row of the invoking field's category shown and the dialog shown modally; true after
    // a save.
    bool Execute(TFieldInfo& field);
    // Everything up to the showing, for Execute and for tests that act on the dialog unshown.
    void Prepare(TFieldInfo& field);
    bool Confirmed() const { return confirmed_; }

    // True when it saved (or deleted) and closed.
    bool btnOKClick();
    void btnCancelClick();

    // Closing the window or Escape is the close button.
    void reject() override;

private:
    TButtonEdit* Box(std::string_view name) const;
    std::string BoxText(std::string_view name) const;
    void CopyOnChange(std::string_view from, std::string_view to);

    edit::TEducationKind kind_;
    QWidget* pnlCenter_;
    std::optional<edit::TEducationEditing> editing_;
    TFieldInfo* field_ = nullptr;
    bool confirmed_ = false;
};

} // namespace osmir::ui
