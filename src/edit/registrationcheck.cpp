// The registration form's save checks on stored persons.
#include "edit/registrationcheck.h"

#include "edit/cellindex.h"
#include "edit/sheet.h"

namespace osmir::edit {

TRegistrationCheck::TRegistrationCheck(const AppPaths& paths, TdtmSQL& dataModule,
                                       TOpenCodeStru& codeTables)
    : form_(paths, dataModule, codeTables, *this, TPhotoFiles::Untouched) {}

std::optional<TPersonRefusal> TRegistrationCheck::Check(const std::string& personId) {
    form_.OpenPerson(personId);
    refusal_.clear();
    if (form_.ReadSheetIntoSets()) {
        return std::nullopt;
    }
    const TSheet& sheet = form_.Sheet();
    return TPersonRefusal{
        personId, form_.GetCellTextByName("A0101"),
        TCellIndex::PlainName(sheet.GetCellName(sheet.GetCurrentCol(), sheet.GetCurrentRow())),
        refusal_};
}

bool TRegistrationCheck::AskYesNo(const TFormPrompt& /*question*/) {
    return false;
}

TFormAnswer TRegistrationCheck::AskYesNoCancel(const TFormPrompt& /*question*/) {
    return TFormAnswer::Cancel;
}

void TRegistrationCheck::ShowMessage(const TFormPrompt& /*message*/) {}

void TRegistrationCheck::ShowError(const TFormPrompt& message, const std::string& /*details*/) {
    refusal_ = message.text;
}

} // namespace osmir::edit
