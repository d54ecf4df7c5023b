// The statements that fill the person list.
#include "datamodule/personlistquery.h"

#include "datamodule/sortnumber.h"
#include "model/setcodes.h"

namespace osmir {

namespace {

// Every listing selects the same columns; a person's listed education and degree are those of
// the rows flagged as highest, one result row per combination when several are flagged.
constexpr std::string_view kSelect =
    "select distinct A01.A0000 as A0000, A01.A0192 as A0192, A01.A0107 as A0107, "
    "A01.A0101 as A0101, A01.A0104 as A0104, XL.A0801A as XL, XW.A0802A as XW, "
    "A01.A0141A as A0141A, A01.A0117 as A0117, A01.A0149 as A0149 from A01 ";
constexpr std::string_view kEducationJoins =
    "left join A08 XL on XL.A0000 = A01.A0000 and XL.A0834 = '1' "
    "left join A08 XW on XW.A0000 = A01.A0000 and XW.A0835 = '1' ";

// A unary "+" before a column keeps SQLite from reaching for that column's index: the current-post
// flag is "1" for half of all posts, and walking the person index to group the posts fetches
// them in random order, where scanning the table in its own order and sorting is cheaper.

// Rows tied by a listing's own order would come in whatever order SQLite produces them.
constexpr std::string_view kTieBreak = ", A01.A0000, XL.A0801A, XW.A0802A";

constexpr std::string_view kCodeParam = ":B0111";
constexpr std::string_view kNameParam = ":A0101";

std::string Statement(std::string_view joinsBefore, std::string_view joinsAfter,
                      std::string_view where, std::string_view order) {
    std::string sql(kSelect);
    sql.append(joinsBefore).append(kEducationJoins).append(joinsAfter);
    sql.append("where ").append(where).append(" order by ").append(order).append(kTieBreak);
    return sql;
}

// LIKE treats "%" and "_" as wildcards; the typed text is meant literally.
std::string ContainsPattern(std::string_view text) {
    std::string pattern = "%";
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\') {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern + "%";
}

TPersonQuery NameSearch(std::string_view nameText) {
    return {Statement({}, {},
                      "(A01.A0101 like :A0101 escape '\\' or A01.A0101A like :A0101 escape '\\')",
                      "A01.A0101"),
            {{std::string(kNameParam), ContainsPattern(nameText)}},
            PersonListing::Statement,
            {}};
}

TPersonQuery OtherServingStaff() {
    return {Statement({}, {},
                      "A01.A0163 = '1' and not exists (select 1 from A02 join B01 on "
                      "B01.B0111 = A02.A0201 where A02.A0000 = A01.A0000 and +A02.A0278 = '1')",
                      "A01.A0101"),
            {},
            PersonListing::OtherServingStaff,
            {}};
}

TPersonQuery RetiredStaff() {
    return {Statement({}, {}, "A01.A0163 = '2'", "A01.A0101"), {}, PersonListing::RetiredStaff, {}};
}

// Serving staff with a current post in the organisation, in the order of their posts there.
TPersonQuery OrganisationOnly(std::string_view code) {
    return {Statement("join (select A0000, min(" + SortNumberOf("SORTID") +
                          ") as POSTSORT from A02 where +A0278 = '1' and A0201 = :B0111 group "
                          "by A0000) POST on POST.A0000 = A01.A0000 ",
                      {}, "A01.A0163 = '1'", "POST.POSTSORT"),
            {{std::string(kCodeParam), std::string(code)}},
            PersonListing::Organisation,
            std::string(code)};
}

// Serving staff with a current post in the organisation or below it, by the level of their
// principal post (the principal post with the smallest key), the sort number of its
// organisation, its own sort number and its appointment date.
TPersonQuery OrganisationWithSubordinates(std::string_view code) {
    return {Statement({},
                      "left join (select A02.A0000 as A0000, min(A02.A0200) as A0200, min(" +
                          SortNumberOf("B01.SORTID") +
                          ") as ORGSORT from A02 join B01 on B01.B0111 = A02.A0201 where "
                          "A02.A0295 = '1' group by +A02.A0000) PRINCIPAL on "
                          "PRINCIPAL.A0000 = A01.A0000 "
                          "left join A02 PRINCIPALPOST on PRINCIPALPOST.A0000 = A01.A0000 and "
                          "PRINCIPALPOST.A0200 = PRINCIPAL.A0200 ",
                      "A01.A0163 = '1' and exists (select 1 from A02 CURRENTPOST where "
                      "CURRENTPOST.A0000 = A01.A0000 and +CURRENTPOST.A0278 = '1' and "
                      "substr(CURRENTPOST.A0201, 1, length(:B0111)) = :B0111)",
                      "PRINCIPALPOST.A0221, PRINCIPAL.ORGSORT, " +
                          SortNumberOf("PRINCIPALPOST.SORTID") + ", PRINCIPALPOST.A0243"),
            {{std::string(kCodeParam), std::string(code)}},
            PersonListing::OrganisationWithSubordinates,
            std::string(code)};
}

} // namespace

std::optional<TPersonQuery> BuildPersonListQuery(std::string_view nameText,
                                                 std::string_view orgCode,
                                                 Subordinates subordinates) {
    if (!nameText.empty()) {
        return NameSearch(nameText);
    }
    if (orgCode.empty()) {
        return std::nullopt;
    }
    if (orgCode == kOtherOrgsCode) {
        return OtherServingStaff();
    }
    if (orgCode == kRetiredStaffCode) {
        return RetiredStaff();
    }
    return subordinates == Subordinates::Included ? OrganisationWithSubordinates(orgCode)
                                                  : OrganisationOnly(orgCode);
}

} // namespace osmir
