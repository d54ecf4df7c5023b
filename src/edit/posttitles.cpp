// Post titles: the person's posts read as paths of organisations from their legal-entity units
// down, joined into the two title texts, and the principal post flag.
#include "edit/posttitles.h"

#include "datamodule/dtmsql.h"
#include "datamodule/sortnumber.h"
#include "sqlite/sqlitetable.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace osmir::edit {

namespace {

constexpr std::size_t kMaxGroups = 20;
constexpr std::size_t kMaxLevels = 9;
constexpr std::string_view kShortTitleField = "A0192";
constexpr std::string_view kFullTitleField = "A0192A";

// One row per organisation on the path of each titled post, from the post's nearest enclosing
// legal-entity unit down to its own organisation; organisation groups are left out. The
// pseudo organisation "XXX" is a unit of its own without a short name; "001.001" counts as a
// unit whatever its type. The path follows whole code segments, so "001.0011" is not below
// "001.001": the organisations of a post's path are those whose code is the post's
// organisation code cut before one of its dots, or the whole code, each found by its key. A
// post's rows stay together: posts of equal sort key follow their sort number, then the order
// they were stored in, before the path's codes.
const std::string& PathRowsSql() {
    static const std::string sql =
        "with recursive POSTS as materialized ("
        " select rowid as POSTROW, A0201, A0201A, A0215A, A0278, " +
        SortNumberOf("SORTID") +
        " as SORTNUMBER,"
        " coalesce(nullif(A0223, ''), 0) + case when A0278 = '1' then 0 else 1000 end as SORTKEY"
        " from A02 where A0000 = :A0000 and A0281 = '1'),"
        " DOTS(POSTROW, CODE, AT) as ("
        " select POSTROW, A0201, instr(A0201, '.') from POSTS"
        " union all select POSTROW, CODE, AT + instr(substr(CODE, AT + 1), '.') from DOTS"
        " where instr(substr(CODE, AT + 1), '.') > 0),"
        " PATHCODES(POSTROW, CODE) as ("
        " select POSTROW, substr(CODE, 1, AT - 1) from DOTS where AT > 0"
        " union all select POSTROW, A0201 from POSTS),"
        " ORGS as ("
        " select C.POSTROW, O.B0111, O.B0105,"
        " case when O.B0111 = '001.001' and O.B0194 = '2' then '1' else O.B0194 end as KIND"
        " from PATHCODES C join B01 O on O.B0111 = C.CODE where O.B0111 <> 'XXX'"
        " union all select POSTROW, 'XXX', '', '1' from PATHCODES where CODE = 'XXX'),"
        " PATHS as materialized ("
        " select P.*, O.B0111, O.B0105, O.KIND from POSTS P join ORGS O"
        " on O.POSTROW = P.POSTROW)"
        " select R.A0278, R.KIND, R.B0105, R.A0201A,"
        " case when R.B0111 = R.A0201 then R.A0215A else '' end as POSTNAME"
        " from PATHS R"
        " where coalesce(R.KIND, '') <> '3' and R.B0111 >= (select max(U.B0111) from PATHS U"
        " where U.POSTROW = R.POSTROW and U.KIND = '1')"
        " order by R.SORTKEY, R.SORTNUMBER, R.POSTROW, R.B0111";
    return sql;
}

// The first current post with a post level, by level, then the sort number of its organisation
// (posts outside the tree last), then the date it reached the level.
const std::string& PrincipalPostSql() {
    static const std::string sql =
        "update A02 set A0295 = '1' where rowid = ("
        " select P.rowid from A02 P left join B01 O on O.B0111 = P.A0201"
        " where P.A0000 = :A0000 and +P.A0278 = '1' and coalesce(P.A0221, '') <> ''"
        " order by P.A0221, O.SORTID is null, " +
        SortNumberOf("O.SORTID") + ", P.A0288 limit 1)";
    return sql;
}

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
    for (const auto rows = database.Query(PathRowsSql()); !rows->Eof(); rows->MoveNext()) {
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

void StoreTitle(TSQLiteDatabase& database, std::string_view personId, std::string_view field,
                const std::string& title) {
    database.SetTextParam(":A0000", std::string(personId));
    database.SetTextParam(":TITLE", title);
    database.Execute("update A01 set " + std::string(field) + " = :TITLE where A0000 = :A0000");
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

void TStoredPostTitles::ShowIn(TPostTitleCells& cells) const {
    for (const std::string& field : filledFields) {
        cells.ShowText(field, field == kShortTitleField ? titles->shortTitle : titles->fullTitle);
    }
}

TStoredPostTitles StorePostTitles(TdtmSQL& dataModule, std::string_view personId,
                                  const TPostTitleCells& cells) {
    TStoredPostTitles stored{ComposePostTitles(dataModule, personId), {}};
    TSQLiteDatabase& database = dataModule.Database();
    if (stored.titles) {
        for (const auto& [field, text] : {std::pair{kShortTitleField, &stored.titles->shortTitle},
                                          std::pair{kFullTitleField, &stored.titles->fullTitle}}) {
            if (!cells.ShowsText(field)) {
                StoreTitle(database, personId, field, *text);
                stored.filledFields.emplace_back(field);
            }
        }
    }
    database.SetTextParam(":A0000", std::string(personId));
    database.Execute(PrincipalPostSql());
    return stored;
}

std::optional<TPostTitles> UpdatePostTitles(TdtmSQL& dataModule, std::string_view personId,
                                            TPostTitleCells& cells) {
    TStoredPostTitles stored;
    dataModule.WritePersonRows(personId,
                               [&] { stored = StorePostTitles(dataModule, personId, cells); });
    stored.ShowIn(cells);
    return stored.titles;
}

} // namespace osmir::edit
