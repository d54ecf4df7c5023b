// The registration form's save checks on stored persons.
#include "edit/registrationcheck.h"

#include "edit/cellindex.h"
#include "edit/sheet.h"

namespace osmir::edit {

// Tries a save's checks on stored persons by opening each in a sheet and reading it back into the
// sets, with this object answering in the user's place. Check opens the person and reads the
// sheet; a refusal arrives through ShowError, which keeps its text for the result. CheckPersons
// repeats this with the same sheet and message, so the persons are taken strictly one after
// another.
TRegistrationCheck::TRegistrationCheck(const AppPaths& paths, TdtmSQL& dataModule,
                                       TOpenCodeStru& codeTables)
    : form_(paths, dataModule, codeTables, *this, TPhotoFiles::Untouched) {}

std::optional<TPersonRefusal> TRegistrationCheck::Check(const std::string& personId) {
    form_.OpenPerson(personId);
    // Cleared after the opening, so that an error reported while the person was loaded is not
    // taken for the message of a refusal.
    refusal_.clear();
    if (form_.ReadSheetIntoSets()) {
        return std::nullopt;
    }
    // The cursor marks the refused cell, so its name is read before another person is opened.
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

std::vector<TPersonRefusal>
TRegistrationCheck::CheckPersons(const std::vector<std::string>& personIds,
                                 const std::function<void(int, int)>& progress) {
    const int total = static_cast<int>(personIds.size());
    const auto advance = [&progress, total](int done) {
        if (progress) {
            progress(done, total);
        }
    };
    std::vector<TPersonRefusal> refusals;
    // Reported ahead of the loop, so an empty list still gives one call, (0, 0).
    advance(0);
    for (int done = 0; done < total; ++done) {
        if (auto refusal = Check(personIds[static_cast<std::size_t>(done)])) {
            refusals.push_back(std::move(*refusal));
        }
        advance(done + 1);
    }
    return refusals;
}

} // namespace osmir::edit
