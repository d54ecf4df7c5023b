// Post titles: the person's posts read as paths of organisations from their legal-entity units
// down, joined into the two title texts, and the principal post flag.
#include "edit/posttitles.h"

#include "datamodule/dtmsql.h"
#include "sqlite/sqlitetable.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace osmir::edit {

namespace {

constexpr std::size_t kMaxGroups = 20;
constexpr std::size_t kMaxLevels = 9;

// One row per organisation on the path of each titled post, from the post's nearest enclosing
// legal-entity unit down to its own organisation; organisation groups are left out. The
// pseudo organisation "XXX" is a unit of its own without a short name; "001.001" counts as a
// unit whatever its type. The path follows whole code segments, so "001.0011" is not below
// "001.001". A post's rows stay together: posts of equal sort key follow their sort number, then
// the order they were stored in, before the path's codes.
constexpr const char* kPathRowsSql =
    "with ORGS as ("
    " select B0111, B0105, case when B0111 = '001.001' and B0194 = '2' then '1' else B0194 end"
    " as KIND from B01 where B0111 <> 'XXX'"
    " union all select 'XXX', '', '1'),"
    " POSTS as ("
    " select rowid as POSTROW, A0201, A0201A, A0215A, A0278, SORTID,"
    " coalesce(nullif(A0223, ''), 0) + case when A0278 = '1' then 0 else 1000 end as SORTKEY"
    " from A02 where A0000 = :A0000 and A0281 = '1'),"
    " PATHS as materialized ("
    " select P.*, O.B0111, O.B0105, O.KIND from POSTS P join ORGS O"
    " on P.A0201 = O.B0111 or substr(P.A0201, 1, length(O.B0111) + 1) = O.B0111 || '.')"
    " select R.A0278, R.KIND, R.B0105, R.A0201A,"
    " case when R.B0111 = R.A0201 then R.A0215A else '' end as POSTNAME"
    " from PATHS R"
    " where coalesce(R.KIND, '') <> '3' and R.B0111 >= (select max(U.B0111) from PATHS U"
    " where U.POSTROW = R.POSTROW and U.KIND = '1')"
    " order by R.SORTKEY, R.SORTID, R.POSTROW, R.B0111";

// The first current post with a post level, by level, then the sort number of its organisation
// (posts outside the tree last), then the date it reached the level.
constexpr const char* kPrincipalPostSql =
    "update A02 set A0295 = '1' where rowid = ("
    " select P.rowid from A02 P left join B01 O on O.B0111 = P.A0201"
    " where P.A0000 = :A0000 and P.A0278 = '1' and coalesce(P.A0221, '') <> ''"
    " order by P.A0221, O.SORTID is null, O.SORTID, P.A0288 limit 1)";

using Names = std::array<std::string, kMaxLevels>;

// One post: the organisations of its path, level 1 its legal-entity unit.
struct PostGroup {
    Names fullNames;
    Names shortNames;
    std::string postName;
    std::string current; // A0278; "0" marks an earlier post
};

// The non-empty parts of the stored organisation path "|unit|department", at most nine.
Names FullNamesOf(std::string_view path) {
    Names names;
    std::size_t level = 0;
    std::size_t start = 0;
    while (level < kMaxLevels && start <= path.size()) {
        const std::size_t bar = std::min(path.find('|', start), path.size());
        if (bar > start) {
            names[level++] = std::string(path.substr(start, bar - start));
        }
        start = bar + 1;
    }
    return names;
}

// A unit row starts a post; the rows below it continue the post one level deeper. Levels below
// the ninth give no names, but the last row, the post's own organisation, still gives the post.
std::vector<PostGroup> ReadPostGroups(TSQLiteDatabase& database, std::string_view personId) {
    std::vector<PostGroup> groups;
    std::size_t level = 0;
    database.SetTextParam(":A0000", std::string(personId));
    for (const auto rows = database.Query(kPathRowsSql); !rows->Eof(); rows->MoveNext()) {
        if (rows->Text(1) == "1") {
            if (groups.size() == kMaxGroups) {
                break;
            }
            groups.push_back({FullNamesOf(rows->Text(3)), {}, {}, {}});
            level = 1;
        } else if (groups.empty()) {
            continue;
        } else {
            ++level;
        }
        PostGroup& group = groups.back();
        if (level <= kMaxLevels) {
            group.shortNames[level - 1] = rows->Text(2);
        }
        group.postName = rows->Text(4);
        group.current = rows->Text(0);
    }
    return groups;
}

void AppendLevels(std::string& text, const Names& names, std::size_t from) {
    for (std::size_t level = from; level < names.size(); ++level) {
        text += names[level];
    }
}

// A further post: after "，" with all its names when its unit differs from the previous post's,
// else after "、" with the names below those the two have in common.
void AppendPost(std::string& text, const Names& names, const Names* previous,
                const std::string& postName) {
    if (previous == nullptr) {
        AppendLevels(text, names, 0);
    } else if (names[0] != (*previous)[0]) {
        text += "，";
        AppendLevels(text, names, 0);
    } else {
        text += "、";
        const auto common = std::mismatch(names.begin(), names.end(), previous->begin());
        AppendLevels(text, names, static_cast<std::size_t>(common.first - names.begin()));
    }
    text += postName;
}

// The posts' texts one after the other; posts without a post name give nothing.
TPostTitles Join(const std::vector<const PostGroup*>& groups) {
    TPostTitles joined;
    const PostGroup* previous = nullptr;
    for (const PostGroup* group : groups) {
        if (group->postName.empty()) {
            continue;
        }
        AppendPost(joined.shortTitle, group->shortNames,
                   previous == nullptr ? nullptr : &previous->shortNames, group->postName);
        AppendPost(joined.fullTitle, group->fullNames,
                   previous == nullptr ? nullptr : &previous->fullNames, group->postName);
        previous = group;
    }
    return joined;
}

std::string WithEarlier(const std::string& current, const std::string& earlier) {
    return earlier.empty() ? current : current + "（原" + earlier + "）";
}

void StoreTitle(TSQLiteDatabase& database, std::string_view personId, const std::string& field,
                const std::string& title) {
    database.SetTextParam(":A0000", std::string(personId));
    database.SetTextParam(":TITLE", title);
    database.Execute("update A01 set " + field + " = :TITLE where A0000 = :A0000");
}

} // namespace

std::optional<TPostTitles> ComposePostTitles(TdtmSQL& dataModule, std::string_view personId) {
    const std::vector<PostGroup> groups = ReadPostGroups(dataModule.Database(), personId);
    if (groups.empty()) {
        return std::nullopt;
    }
    std::vector<const PostGroup*> current;
    std::vector<const PostGroup*> earlier;
    for (const PostGroup& group : groups) {
        (group.current == "0" ? earlier : current).push_back(&group);
    }
    const TPostTitles now = Join(current);
    const TPostTitles before = Join(earlier);
    return TPostTitles{WithEarlier(now.shortTitle, before.shortTitle),
                       WithEarlier(now.fullTitle, before.fullTitle)};
}

std::optional<TPostTitles> UpdatePostTitles(TdtmSQL& dataModule, std::string_view personId,
                                            TPostTitleCells& cells) {
    std::optional<TPostTitles> titles = ComposePostTitles(dataModule, personId);
    struct Title {
        const char* field;
        const std::string* text;
    };
    std::vector<Title> emptyCells;
    if (titles) {
        for (const Title title :
             {Title{"A0192", &titles->shortTitle}, Title{"A0192A", &titles->fullTitle}}) {
            if (!cells.ShowsText(title.field)) {
                emptyCells.push_back(title);
            }
        }
    }
    TSQLiteDatabase& database = dataModule.Database();
    for (const Title& title : emptyCells) {
        dataModule.WritePersonRows(
            personId, [&] { StoreTitle(database, personId, title.field, *title.text); });
        cells.ShowText(title.field, *title.text);
    }
    dataModule.WritePersonRows(personId, [&] {
        database.SetTextParam(":A0000", std::string(personId));
        database.Execute(kPrincipalPostSql);
    });
    return titles;
}

} // namespace osmir::edit
