// The nine columns of the person list.
#include "datamodule/personlistcolumns.h"

#include "base/datehelper.h"
#include "model/opencodestru.h"

#include <algorithm>

namespace osmir {

namespace {

std::string CodeCaption(std::string_view table, std::string_view code) {
    const TOpenCodeTable* codes = CodeTables().GetTable(table, "", TableReload::Keep);
    const TNodeInfos* node = codes == nullptr ? nullptr : codes->FindNode(code);
    return node == nullptr ? std::string() : std::string(node->GetCaption());
}

// A birth date of the year, month or day: four, six or eight digits.
bool IsUsableBirthDate(std::string_view text) {
    return (text.size() == 4 || text.size() == 6 || text.size() == 8) &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string AgeText(std::string_view birth) {
    return IsUsableBirthDate(birth) ? std::to_string(TDateHelper::GetAge(birth)) : std::string();
}

} // namespace

std::array<std::string, 9> PersonListTexts(const TPersonInfo& person) {
    return {
        person.A0101,
        CodeCaption("GB2261A", person.A0104),
        AgeText(person.A0107),
        CodeCaption("GB3304", person.A0117),
        CodeCaption("GB4762", person.A0141A),
        person.XL,
        person.XW,
        person.A0192,
        person.A0149,
    };
}

} // namespace osmir
