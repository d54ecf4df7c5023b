// The field editors of the base record's summaries that a field's a:clk names: the rewards and
// punishments (JCQK), the annual assessments (NDKHJG), the party membership (RDSJ) and the
// professional title (A0196). Each editor holds its dialog, made with the editor and freed with
// it, and runs it on the field it is opened for.
#pragma once

#include "model/absformhand.h"

namespace osmir {
class TFactory;
} // namespace osmir

namespace osmir::ui {

class TfrmJCQK;
class TfrmKHJG;
class TfrmRdsj;
class TfrmMajor;

template <typename Form> class TFormEditor : public TAbsFormHand {
public:
    bool Execute(TFieldInfo& field) override { return form_.Execute(field); }
    Form& Dialog() { return form_; }

private:
    Form form_;
};

using TfmJCQK = TFormEditor<TfrmJCQK>;
using TfmKHJG = TFormEditor<TfrmKHJG>;
using TFmRdsj = TFormEditor<TfrmRdsj>;
using TFmMajor = TFormEditor<TfrmMajor>;

// The program registers the four editors at start, under the names a:clk gives them.
void RegisterSummaryFieldEditors(TFactory& factory);

} // namespace osmir::ui
