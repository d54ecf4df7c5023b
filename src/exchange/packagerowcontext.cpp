// Which record of a received package a refused row belongs to.
#include "exchange/packagerowcontext.h"

#include "base/errorchain.h"
#include "datamodule/fieldlengtherror.h"
#include "exchange/packagerowerror.h"
#include "model/commonstru.h"
#include "model/psnstru.h"
#include "model/setcodes.h"

#include <exception>

namespace osmir {

namespace {

// Builds the wording that ties a refused row to its person or organisation. Owner chooses the form
// by the set's code and fields and reads the values through a lookup that gives an empty text for
// an absent field or a row out of range, so composing a message does not fail on them. Store uses
// Owner to reword a length error.
const std::string& ValueOf(const TCommonStru& set, int row, std::string_view field) {
    static const std::string none;
    const TFieldInfo* info = set.FindField(field);
    if (info == nullptr || row < 0 || row >= set.RowCount()) {
        return none;
    }
    return set.GetRow(row).Values[static_cast<std::size_t>(info->Index())].Value;
}

std::string FieldText(const TCommonStru& set, const std::string& fieldName) {
    const TFieldInfo* field = set.FindField(fieldName);
    if (field == nullptr || field->GetCaption().empty()) {
        return fieldName;
    }
    return fieldName + " (" + field->GetCaption() + ")";
}

} // namespace

std::string TPackageRowContext::Person(const TPsnStru& package, std::string_view personKey) {
    return "person " + DiagnosticQuote(package.GetPersonName(personKey)) + " (A0000 " +
           DiagnosticQuote(personKey) + ")";
}

std::string TPackageRowContext::Owner(const TPsnStru& package, const TCommonStru& set, int row) {
    if (set.SetCode() == kOrgSet) {
        return "organisation " + DiagnosticQuote(ValueOf(set, row, "B0101")) + " (B0111 " +
               DiagnosticQuote(ValueOf(set, row, kOrgKey)) + ")";
    }
    // A set with no person key has no owner to name, so the row is given by its position, counted
    // from 1: index 0 reads "row 1".
    if (set.FindField(kPersonKey) == nullptr) {
        return "row " + std::to_string(row + 1) + " of set " + set.SetCode();
    }
    return Person(package, ValueOf(set, row, kPersonKey));
}

// The row number in the length error is taken as an index into `set`, so `store` must write the
// rows of that same set, and they must still be loaded when it throws. Other exceptions pass
// through unchanged.
void TPackageRowContext::Store(const TPsnStru& package, const TCommonStru& set,
                               const std::function<void()>& store) {
    try {
        store();
    } catch (const EFieldLengthError& error) {
        std::throw_with_nested(
            EPackageRowError(Owner(package, set, error.Row()) + " refused: field " +
                             FieldText(set, error.FieldName()) + " of set " + error.SetCode() +
                             " is " + std::to_string(error.Length()) + " bytes long, " +
                             std::to_string(error.MaxLength()) + " at most"));
    }
}

} // namespace osmir
