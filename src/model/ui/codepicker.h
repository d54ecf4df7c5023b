// The code picker as a field editor: opens the picker form on the field's code table with the
// field's value located, and writes the pick into the field (the code into a code field, the
// caption into any other) and its control.
#pragma once

#include "model/absformhand.h"
#include "model/codesearch.h"

#include <memory>
#include <string>
#include <string_view>

namespace osmir {
class TFactory;
} // namespace osmir

namespace osmir::ui {

class TfrmCodeTree;

class TCodeTree : public TAbsFormHand {
public:
    // The name a field's a:clk gives to open the picker, and the caption stored beside it.
    static constexpr std::string_view kEditorName = "TCodeTree";
    static constexpr std::string_view kEditorCaption = "查看代码表";

    TCodeTree();
    ~TCodeTree() override;
    TCodeTree(const TCodeTree&) = delete;
    TCodeTree& operator=(const TCodeTree&) = delete;

    // False, with the field unchanged, when the user cancelled or the field's code table does
    // not exist (then nothing opens).
    bool Execute(TFieldInfo& field) override;

    // The last pick; both empty after Clear.
    const std::string& SelectedCode() const { return selected_.Code; }
    const std::string& SelectedCaption() const { return selected_.Caption; }

    // The picker form, made with the editor and freed with it.
    TfrmCodeTree& Form() const { return *form_; }

private:
    std::unique_ptr<TfrmCodeTree> form_;
    TCodePick selected_;
};

// The program registers the picker in its editor registry at start and unregisters it at its
// end.
void RegisterCodeTreeEditor(TFactory& factory);
void UnregisterCodeTreeEditor(TFactory& factory);

} // namespace osmir::ui
