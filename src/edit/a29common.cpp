// The entry set's rules: a date typed must be well formed; a future one is allowed.
#include "edit/a29common.h"

#include "edit/celltexts.h"
#include "model/commonstru.h"

#include <array>
#include <string>

namespace osmir::edit {

namespace {

struct TEntryDate {
    std::string_view name;
    std::string_view message;
};

constexpr std::array<TEntryDate, 3> kEntryDates = {{
    {"A2904", "“进入本单位日期”格式不正确,正确格式如19920305或199203"},
    {"A2950", "“进入公务员队伍时间”格式不正确,正确格式如19920305或199203"},
    {"A2951", "“公务员登记时间”格式不正确,正确格式如19920305或199203"},
}};

} // namespace

bool TA29Common::Check() {
    for (const TEntryDate& date : kEntryDates) {
        const std::string text = GetNamedText(date.name);
        if (!IsBlank(text) && IsMalformedDate(text)) {
            return Refuse(date.name, std::string(date.message));
        }
    }
    return true;
}

bool TA29Common::Save() {
    Stru().First();
    if (!Check()) {
        return false;
    }
    ReadFromGrid();
    Stru().AcceptChanges();
    return true;
}

} // namespace osmir::edit
