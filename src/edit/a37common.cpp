// The contact set's rules.
#include "edit/a37common.h"

#include "base/stringhelper.h"
#include "edit/celltexts.h"
#include "model/commonstru.h"

#include <algorithm>
#include <array>
#include <string>

namespace osmir::edit {

namespace {

// Checks the e-mail and telephone cells before the sheet is read into the set. Check stops at the
// first refused cell, and Save then leaves the set as it was. The table pairs a cell with its
// message, so another number to check needs just another entry and the new array size.
struct TPhoneCell {
    std::string_view name;
    std::string_view message;
};

constexpr std::array<TPhoneCell, 3> kPhoneCells = {{
    {"A3707A", "办公电话输入错误！"},
    {"A3707B", "住宅电话输入错误！"},
    {"A3707E", "秘书电话输入错误！"},
}};

// Digits, with "-" and "." between groups.
bool IsPhoneNumber(std::string text) {
    // Works on its own copy of the text: "010-123.45" is tested as "01012345", and the cell keeps
    // its separators.
    std::erase_if(text, [](char c) { return c == '-' || c == '.'; });
    return TStringHelper::IsDigits(text);
}

} // namespace

bool TA37Common::Check() {
    const std::string mail = GetNamedText("A3708");
    if (!mail.empty() && mail.find('@') == std::string::npos) {
        return Refuse("A3708", "邮箱输入错误！");
    }
    for (const TPhoneCell& phone : kPhoneCells) {
        const std::string number = GetNamedText(phone.name);
        if (!IsBlank(number) && !IsPhoneNumber(number)) {
            return Refuse(phone.name, std::string(phone.message));
        }
    }
    return true;
}

bool TA37Common::Save() {
    if (!Check()) {
        return false;
    }
    ReadFromGrid();
    Stru().AcceptChanges();
    return true;
}

} // namespace osmir::edit
