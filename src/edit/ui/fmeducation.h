// The education and degree dialogs as field editors: the base record's fields of the highest
// full-time and in-service education name "TFmDip", those of the degrees "TfmDeg".
#pragma once

#include "edit/educationediting.h"
#include "model/absformhand.h"

#include <memory>
#include <string_view>

namespace osmir::ui {

class TfrmEducation;

// The editor of one kind; TFmDip and TfmDeg name the two.
class TEducationEditor : public TAbsFormHand {
public:
    explicit TEducationEditor(edit::TEducationKind kind);
    ~TEducationEditor() override;
    TEducationEditor(const TEducationEditor&) = delete;
    TEducationEditor& operator=(const TEducationEditor&) = delete;

    // True after a save.
    bool Execute(TFieldInfo& field) override;

    TfrmEducation& Form() const { return *form_; }

private:
    std::unique_ptr<TfrmEducation> form_;
};

class TFmDip : public TEducationEditor {
public:
    static constexpr std::string_view kEditorName = "TFmDip";
    static constexpr std::string_view kEditorCaption = "学历信息";
    TFmDip() : TEducationEditor(edit::TEducationKind::Education) {}
};

class TfmDeg : public TEducationEditor {
public:
    static constexpr std::string_view kEditorName = "TfmDeg";
    static constexpr std::string_view kEditorCaption = "学位信息";
    TfmDeg() : TEducationEditor(edit::TEducationKind::Degree) {}
};

} // namespace osmir::ui
