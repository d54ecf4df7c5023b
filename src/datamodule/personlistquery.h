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

// Which listing a query is, for the data module's listing index; a name search and any other
// statement run as SQL.
enum class PersonListing {
    Statement,
    OtherServingStaff,
    RetiredStaff,
    Organisation,
    OrganisationWithSubordinates,
};

// A listing as a value: run again later, it lists what the database holds then.
struct TPersonQuery {
    // The statement that defines the listing, and lists it where the index does not.
    std::string Sql;
    // (name as written in the statement, value), bound as text.
    std::vector<std::pair<std::string, std::string>> Params;
    PersonListing Listing = PersonListing::Statement;
    std::string OrgCode = {}; // of the organisation listings

    bool operator==(const TPersonQuery&) const = default;
};

// The listing for a name text and an organisation code, either possibly empty. A name searches
// names and their pinyin initials over persons of every status and wins over the code; the code
// "XXX" lists serving staff without a current post in any organisation, "YYY" retired staff,
// any other code the serving staff with a current post in it (or, with subordinates included,
// in it or below it). No name and no code give no statement. Rows that the listing's order
// leaves tied follow the person key, then the education and the degree.
std::optional<TPersonQuery> BuildPersonListQuery(std::string_view nameText,
                                                 std::string_view orgCode,
                                                 Subordinates subordinates);

} // namespace osmir
