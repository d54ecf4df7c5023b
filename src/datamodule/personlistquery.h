// The statements that fill the person list: a name search, the pseudo organisations of other
// serving and of retired staff, and an organisation with or without its subordinates. Every
// value is a bound parameter, so a statement can be kept and run again as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace osmir {

// Whether the listing of an organisation includes the persons of the organisations below it.
enum class Subordinates {
    Excluded,
    Included,
};

struct TPersonQuery {
    std::string Sql;
    // (name as written in the statement, value), bound as text.
    std::vector<std::pair<std::string, std::string>> Params;

    bool operator==(const TPersonQuery&) const = default;
};

// The listing for a name text and an organisation code, either possibly empty. A name searches
// names and their pinyin initials over persons of every status and wins over the code; the code
// "XXX" lists serving staff without a current post in any organisation, "YYY" retired staff,
// any other code the serving staff with a current post in it (or, with subordinates included,
// in it or below it). No name and no code give no statement.
std::optional<TPersonQuery> BuildPersonListQuery(std::string_view nameText,
                                                 std::string_view orgCode,
                                                 Subordinates subordinates);

} // namespace osmir
