// The posts dialog as a field editor: a field whose editor name is "TfmDuty" (the base
// record's post text) opens it; when the editor goes, the post text and the current post level
// are written into the base record.
#pragma once

#include "model/absformhand.h"

#include <memory>
#include <string_view>

namespace osmir::ui {

class TfrmDuty;

class TfmDuty : public TAbsFormHand {
public:
    static constexpr std::string_view kEditorName = "TfmDuty";
    static constexpr std::string_view kEditorCaption = "职务信息";

    TfmDuty();
    // Finishes the dialog (the base record's post fields) and frees it.
    ~TfmDuty() override;
    TfmDuty(const TfmDuty&) = delete;
    TfmDuty& operator=(const TfmDuty&) = delete;

    // The field is not used: the dialog edits the posts of the document in force. True when a
    // post was saved or deleted.
    bool Execute(TFieldInfo& field) override;

    TfrmDuty& Form() const { return *form_; }

private:
    std::unique_ptr<TfrmDuty> form_;
};

} // namespace osmir::ui
