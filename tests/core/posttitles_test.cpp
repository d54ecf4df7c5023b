// Post titles composed from a person's posts and the organisation tree, stored where the form's
// cells are empty, and the principal post flag.
#include "edit/posttitles.h"

#include "base/stringhelper.h"
#include "datamodule/personlistquery.h"
#include "support/scratchdatabase.h"

#include <gtest/gtest.h>

#include <exception>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace osmir::edit {

// GoogleTest finds this by argument-dependent lookup, so it must stand in the namespace of
// TPostTitles and not in the unnamed one below. Without it a failed comparison could not show the
// titles as text.
void PrintTo(const TPostTitles& titles, std::ostream* out) {
    *out << "{\"" << titles.shortTitle << "\", \"" << titles.fullTitle << "\"}";
}

namespace {

using test::InsertRow;

// A post as the titles see it.
struct Post {
    // A B0111 code of the organisation tree, or "XXX" for a post whose organisation exists only as
    // typed text.
    std::string org;           // A0201
    std::string path;          // A0201A, as the registration form stores it: "|unit|department"
    std::string name;          // A0215A
    // Compared as a number: "9" comes before "10".
    std::string order = {};    // A0223
    // "1" is a current post. "0" is an earlier one, which goes into the brackets after 原.
    std::string current = "1"; // A0278
    // With "0" the post is left out of both titles.
    std::string titled = "1";  // A0281
    // Decides between posts of equal A0223. If this is equal too, the order of storing counts.
    std::string sort = {};     // SORTID
};

// The title cells of a form: a field's cell shows the text it was given.
class FormCells : public TPostTitleCells {
public:
    // The transparent comparison lets ShowsText search with a string_view without building a
    // string.
    std::map<std::string, std::string, std::less<>> texts;

    // A cell that was never given a text and one holding an empty text both count as empty, so the
    // update may fill either.
    bool ShowsText(std::string_view field) const override {
        const auto cell = texts.find(field);
        return cell != texts.end() && !cell->second.empty();
    }
    void ShowText(std::string_view field, const std::string& text) override {
        texts[std::string(field)] = text;
    }
};

// A scratch database with an organisation tree and one person, whose posts each test adds.
class PersonWithPosts {
public:
    // The arguments are code, full name, short name, kind and sort number. In the expected titles
    // a kind "1" organisation begins a title, kind "2" is named after the unit above it, and a
    // post directly in a kind "3" group gives no text.
    PersonWithPosts() {
        AddOrg("001.001", "省财政厅", "财政厅", "1", "1");
        AddOrg("001.001.001", "办公室", "办公室", "2", "1");
        AddOrg("001.001.001.001", "文秘科", "文秘科", "2", "1");
        AddOrg("001.001.002", "预算处", "预算处", "2", "2");
        AddOrg("001.001.003", "直属单位", "", "3", "3");
        AddOrg("001.001.003.001", "省财政信息中心", "信息中心", "1", "1");
        AddOrg("001.002", "省税务局", "税务局", "1", "2");
        AddOrg("001.002.001", "征管处", "征管处", "2", "1");
        InsertRow(Database(), "A01", {{"A0000", person}, {"A0101", "某人"}, {"A0163", "1"}});
    }

    TSQLiteDatabase& Database() { return db.Database(); }

    void AddOrg(const std::string& code, const std::string& name, const std::string& shortName,
                const std::string& kind, const std::string& sort) {
        // The parent is the code up to its last dot: "001.001.002" belongs to "001.001". A last
        // dot at index 3, as in "001.002", marks a top organisation, which gets an empty parent.
        // Codes therefore need a first part of three characters and at least one dot.
        const std::size_t dot = code.rfind('.');
        InsertRow(Database(), "B01",
                  {{"B0111", code},
                   {"B0121", dot == 3 ? "" : code.substr(0, dot)},
                   {"B0101", name},
                   {"B0105", shortName},
                   {"B0194", kind},
                   {"SORTID", sort}});
    }
    // Every post gets a new A0200, so equal posts stay separate rows. The pairs in more add
    // further columns, such as the level and flag that the principal post tests need.
    void AddPost(const Post& post,
                 const std::vector<std::pair<std::string, std::string>>& more = {}) {
        test::TRowValues values{{"A0200", TStringHelper::NewId()},
                                {"A0000", person},
                                {"A0201", post.org},
                                {"A0201A", post.path},
                                {"A0215A", post.name},
                                {"A0223", post.order},
                                {"A0278", post.current},
                                {"A0281", post.titled},
                                {"SORTID", post.sort}};
        values.insert(values.end(), more.begin(), more.end());
        InsertRow(Database(), "A02", values);
    }
    void AddPosts(const std::vector<Post>& posts) {
        for (const Post& post : posts) {
            AddPost(post);
        }
    }
    // A column name cannot be bound as a parameter, so the field goes into the statement's text
    // and only the person is bound.
    std::string Stored(const std::string& field) {
        Database().SetTextParam(":A0000", person);
        return Database().QueryText("select " + field + " from A01 where A0000 = :A0000");
    }
    std::optional<TPostTitles> Compose() { return ComposePostTitles(db.Module(), person); }

    test::ScratchDatabase db;
    const std::string person = TStringHelper::NewId();
};

// Joins the GoogleTest fixture with the database helpers, so tests can call them directly. The
// table tests make a PersonWithPosts for each case instead.
class PostTitles : public ::testing::Test, public PersonWithPosts {};

// These posts have no order number. Ordered and Earlier set one on a copy, so the shared constants
// stay unchanged.
const Post kOfficeHead{"001.001.001", "|省财政厅|办公室", "主任"};
const Post kBudgetHead{"001.001.002", "|省财政厅|预算处", "处长"};
const Post kTaxHead{"001.002.001", "|省税务局|征管处", "处长"};

Post Ordered(Post post, const std::string& order) {
    post.order = order;
    return post;
}
Post Earlier(Post post, const std::string& order) {
    post.current = "0";
    post.order = order;
    return post;
}

// In titles the short title comes first, then the full one.
struct TitleCase {
    const char* what;
    std::vector<Post> posts;
    TPostTitles titles;
};

// Only what differs from the post before is named. Within one unit posts are joined by 、, so
// 001.001.001 followed by 001.001.002 gives 财政厅办公室主任、预算处处长. A post in another unit follows ， and
// starts with that unit's name. Earlier posts come last, in one pair of brackets opened by 原,
// whatever their sort key: a current post with key 2000 still precedes an earlier one with key 1.
TEST(PostTitlesCases, ComposeTheOrganisationsAndPostsOfEachPost) {
    const TitleCase cases[] = {
        {"one post one level below its unit",
         {kOfficeHead},
         {"财政厅办公室主任", "省财政厅办公室主任"}},
        {"a post in the unit itself",
         {{"001.001", "|省财政厅", "厅长"}},
         {"财政厅厅长", "省财政厅厅长"}},
        {"two posts in one unit",
         {Ordered(kOfficeHead, "1"), Ordered(kBudgetHead, "2")},
         {"财政厅办公室主任、预算处处长", "省财政厅办公室主任、预算处处长"}},
        {"two posts in one department",
         {Ordered(kOfficeHead, "1"), {"001.001.001", "|省财政厅|办公室", "党支部书记", "2"}},
         {"财政厅办公室主任、党支部书记", "省财政厅办公室主任、党支部书记"}},
        {"a post in a section of the department before",
         {Ordered(kOfficeHead, "1"), {"001.001.001.001", "|省财政厅|办公室|文秘科", "科长", "2"}},
         {"财政厅办公室主任、文秘科科长", "省财政厅办公室主任、文秘科科长"}},
        {"posts in different units",
         {Ordered(kOfficeHead, "1"), Ordered(kTaxHead, "2")},
         {"财政厅办公室主任，税务局征管处处长", "省财政厅办公室主任，省税务局征管处处长"}},
        {"posts follow their sort key, not the order they were stored in",
         {Ordered(kTaxHead, "10"), Ordered(kOfficeHead, "9")},
         {"财政厅办公室主任，税务局征管处处长", "省财政厅办公室主任，省税务局征管处处长"}},
        {"posts of equal sort key keep their paths apart",
         {{"001.001.002", "|省财政厅|预算处", "处长", "", "1", "1", "2"},
          {"001.001.001", "|省财政厅|办公室", "主任", "", "1", "1", "1"}},
         {"财政厅办公室主任、预算处处长", "省财政厅办公室主任、预算处处长"}},
        {"then the order they were stored in",
         {kBudgetHead, kOfficeHead},
         {"财政厅预算处处长、办公室主任", "省财政厅预算处处长、办公室主任"}},
        {"an earlier post after the current ones",
         {Ordered(kOfficeHead, "1"), Earlier(kTaxHead, "2")},
         {"财政厅办公室主任（原税务局征管处处长）", "省财政厅办公室主任（原省税务局征管处处长）"}},
        {"only earlier posts",
         {Earlier(kOfficeHead, "1"), Earlier(kBudgetHead, "2")},
         {"（原财政厅办公室主任、预算处处长）", "（原省财政厅办公室主任、预算处处长）"}},
        {"a current post whose sort key lies behind the earlier ones still comes first",
         {Earlier(kTaxHead, "1"), Ordered(kOfficeHead, "2000")},
         {"财政厅办公室主任（原税务局征管处处长）", "省财政厅办公室主任（原省税务局征管处处长）"}},
        {"the pseudo organisation: typed names in full, none in short",
         {{"XXX", "某市财政局|办公室", "科员"}},
         {"科员", "某市财政局办公室科员"}},
        {"the nearest unit above the post, not the outer one",
         {{"001.001.003.001", "|省财政信息中心", "主任"}},
         {"信息中心主任", "省财政信息中心主任"}},
        {"a post in an organisation group gives no text",
         {{"001.001.003", "|省财政厅|直属单位", "组长", "1"}, Ordered(kOfficeHead, "2")},
         {"财政厅办公室主任", "省财政厅办公室主任"}},
        {"a post not marked for the titles is left out",
         {{"001.001.001", "|省财政厅|办公室", "主任", "1", "1", "0"}, Ordered(kTaxHead, "2")},
         {"税务局征管处处长", "省税务局征管处处长"}},
    };
    for (const TitleCase& c : cases) {
        // A new database for each case keeps the posts of one case out of the titles of the next.
        PersonWithPosts fixture;
        fixture.AddPosts(c.posts);
        EXPECT_EQ(fixture.Compose(), c.titles) << c.what;
    }
}

TEST_F(PostTitles, NothingIsComposedWithoutAPostOnAPath) {
    EXPECT_EQ(Compose(), std::nullopt) << "no post";
    AddPost({"001.001.001", "|省财政厅|办公室", "主任", "1", "1", "0"});
    AddPost({"001.009", "|别处", "主任", "2"});
    // Unlike "XXX", whose typed path is used, a code missing from the tree gives nothing. The
    // result is then no value at all, not a pair of empty titles.
    EXPECT_EQ(Compose(), std::nullopt) << "one post not marked, one outside the tree";
}

TEST_F(PostTitles, TheFirstTopOrganisationCountsAsAUnitOfEitherKind) {
    // This leaves no kind "1" organisation above the post, yet the title must still begin with
    // 财政厅.
    Database().Execute("update B01 set B0194 = '2' where B0111 = '001.001'");
    AddPost(kOfficeHead);
    EXPECT_EQ(Compose(), (TPostTitles{"财政厅办公室主任", "省财政厅办公室主任"}));
}

// Builds a chain of eleven organisations from 001.003 downwards and puts the post in the lowest.
// The titles must name levels 1 to 9, skip 10 and 11, and still end with 科员.
TEST_F(PostTitles, LevelsBelowTheNinthAreLeftOutButThePostStays) {
    std::string code = "001.003";
    std::string path;
    std::string fullNines;
    std::string shortNines;
    for (int level = 1; level <= 11; ++level) {
        const std::string name = "层" + std::to_string(level);
        // Only the first level is a unit. A second unit further down would begin the title anew
        // and hide the limit.
        AddOrg(code, name, "短" + std::to_string(level), level == 1 ? "1" : "2", "1");
        path += "|" + name;
        if (level <= 9) {
            fullNines += name;
            shortNines += "短" + std::to_string(level);
        }
        // The code grows only while another level follows, so after the loop it is the code of the
        // eleventh organisation.
        if (level < 11) {
            code += ".001";
        }
    }
    AddPost({code, path, "科员"});
    EXPECT_EQ(Compose(), (TPostTitles{shortNines + "科员", fullNines + "科员"}));
}

// Of 21 posts the last is dropped without an error. All are in one department, so it is named once
// and the post names follow, joined by 、. Numeric order keeps 职10 behind 职9.
TEST_F(PostTitles, TwentyPostsAreRead) {
    std::string titles;
    for (int i = 1; i <= 21; ++i) {
        const std::string name = "职" + std::to_string(i);
        AddPost({"001.001.001", "|省财政厅|办公室", name, std::to_string(i)});
        if (i <= 20) {
            titles += (i == 1 ? "" : "、") + name;
        }
    }
    EXPECT_EQ(Compose(), (TPostTitles{"财政厅办公室" + titles, "省财政厅办公室" + titles}));
}

TEST_F(PostTitles, UpdateStoresAndShowsTheTitlesOfEmptyCells) {
    AddPosts({Ordered(kOfficeHead, "1"), Earlier(kTaxHead, "2")});
    FormCells cells;
    const auto titles = UpdatePostTitles(db.Module(), person, cells);
    const TPostTitles expected{"财政厅办公室主任（原税务局征管处处长）",
                               "省财政厅办公室主任（原省税务局征管处处长）"};
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(Stored("A0192"), expected.shortTitle);
    EXPECT_EQ(Stored("A0192A"), expected.fullTitle);
    // Comparing the whole map also shows that no other cell was written.
    EXPECT_EQ(cells.texts, (std::map<std::string, std::string, std::less<>>{
                               {"A0192", expected.shortTitle}, {"A0192A", expected.fullTitle}}));
}

TEST_F(PostTitles, UpdateKeepsATitleTheUserTyped) {
    AddPost(kOfficeHead);
    Database().SetTextParam(":A0000", person);
    Database().Execute("update A01 set A0192 = '手写职务' where A0000 = :A0000");
    FormCells cells;
    // The text in the cell protects the title. A0192A has an empty cell and is filled in the same
    // call, so each of the two is decided separately.
    cells.texts["A0192"] = "手写职务";
    UpdatePostTitles(db.Module(), person, cells);
    EXPECT_EQ(Stored("A0192"), "手写职务");
    EXPECT_EQ(cells.texts["A0192"], "手写职务");
    EXPECT_EQ(Stored("A0192A"), "省财政厅办公室主任");
    EXPECT_EQ(cells.texts["A0192A"], "省财政厅办公室主任");

    // The button empties the cells first: then both are replaced.
    cells.texts.clear();
    // The database still holds the typed title here, so it is the empty cell alone that lets it be
    // replaced.
    UpdatePostTitles(db.Module(), person, cells);
    EXPECT_EQ(Stored("A0192"), "财政厅办公室主任");
}

TEST_F(PostTitles, UpdateWithoutPostsChangesNoTitle) {
    Database().SetTextParam(":A0000", person);
    Database().Execute("update A01 set A0192 = '旧', A0192A = '旧全称' where A0000 = :A0000");
    FormCells cells;
    // The cells are empty and could be filled, but without a composed title the stored ones must
    // not be overwritten with nothing.
    EXPECT_EQ(UpdatePostTitles(db.Module(), person, cells), std::nullopt);
    EXPECT_EQ(Stored("A0192"), "旧");
    EXPECT_EQ(Stored("A0192A"), "旧全称");
    EXPECT_TRUE(cells.texts.empty());
}

TEST_F(PostTitles, ThePersonListingFollowsTheStoredTitle) {
    AddPost(kOfficeHead);
    const auto listing = BuildPersonListQuery("", "001.001.001", Subordinates::Excluded);
    ASSERT_TRUE(listing);
    TPersonList before;
    // The first query loads the listing. The count of full reads is taken after it, so that the
    // later comparison covers only what the update causes.
    db.Module().QueryPersonList(*listing, before);
    ASSERT_EQ(before.size(), 1u);
    const auto fullReads = db.Module().PersonListing().FullReads();

    FormCells cells;
    UpdatePostTitles(db.Module(), person, cells);
    TPersonList after;
    db.Module().QueryPersonList(*listing, after);
    ASSERT_EQ(after.size(), 1u);
    // The listing must show the new title although nothing asked it to reload. The unchanged count
    // shows that this took no further full read.
    EXPECT_EQ(after.front().A0192, "财政厅办公室主任");
    EXPECT_EQ(db.Module().PersonListing().FullReads(), fullReads) << "only the person is read";
}

// The titles and the flag are one transaction: a failing flag takes the titles back with it.
TEST_F(PostTitles, AFailingFlagStoresAndShowsNoTitleAndTheListingFollows) {
    // The level gives the person a principal post, so the update reaches the flag and sets off the
    // trigger.
    AddPost(kOfficeHead, {{"A0221", "0121"}});
    const auto listing = BuildPersonListQuery("", "001.001.001", Subordinates::Excluded);
    ASSERT_TRUE(listing);
    TPersonList list;
    db.Module().QueryPersonList(*listing, list);
    const auto fullReads = db.Module().PersonListing().FullReads();
    // In SQLite raise(abort) undoes only the failing statement and leaves the transaction open.
    // The titles written before it disappear only if the update rolls the whole transaction back.
    // The trigger fires for updates that set A0295, so nothing else is disturbed.
    Database().Execute("create trigger keep_flags before update of A0295 on A02 "
                       "begin select raise(abort, 'flags are kept'); end");

    FormCells cells;
    EXPECT_THROW(UpdatePostTitles(db.Module(), person, cells), std::exception);
    EXPECT_EQ(Stored("A0192"), "");
    EXPECT_EQ(Stored("A0192A"), "");
    // Cells are filled only once storing has succeeded; otherwise the form would show titles the
    // database does not have.
    EXPECT_TRUE(cells.texts.empty());
    db.Module().QueryPersonList(*listing, list);
    ASSERT_EQ(list.size(), 1u);
    // The listing must agree with the database after the failure as well, again without a full
    // read.
    EXPECT_EQ(list.front().A0192, "");
    EXPECT_EQ(db.Module().PersonListing().FullReads(), fullReads);
}

// A current or earlier post with what decides the principal post.
struct FlagPost {
    std::string org;
    // The lowest code wins. A post with an empty level cannot be the principal post.
    std::string level;   // A0221
    std::string reached; // A0288
    std::string current = "1";
};

struct FlagCase {
    const char* what;
    std::vector<FlagPost> posts;
    // One character for each post in the order listed: "01" means that the second post gets the
    // flag.
    std::string flags; // A0295 of each post, "1" or "0"
};

// An earlier post does not count even with the lowest code: in the case expecting "001" the first
// post has 0111 but is no longer current, the second has no level, and the third is flagged with
// 0131. At equal level an organisation in the tree goes before "XXX".
TEST(PostTitlesFlag, ThePrincipalPostIsTheFirstCurrentPostWithALevel) {
    const FlagCase cases[] = {
        {"the lowest level code", {{"001.001.001", "0122", ""}, {"001.002.001", "0121", ""}}, "01"},
        {"then the organisation's sort number, as a number",
         {{"001.001.003.001", "0121", ""}, {"001.001.001", "0121", ""}},
         "01"},
        {"then the earlier date of reaching the level",
         {{"001.001.001", "0121", "20200101"}, {"001.001.002", "0121", "20190101"}},
         "01"},
        {"earlier posts and posts without a level do not count",
         {{"001.001.001", "0111", "", "0"}, {"001.001.002", "", ""}, {"001.002.001", "0131", ""}},
         "001"},
        {"a post outside the tree after those inside",
         {{"XXX", "0121", ""}, {"001.002.001", "0121", ""}},
         "01"},
        {"none without a current post with a level", {{"001.001.001", "", ""}}, "0"},
    };
    for (const FlagCase& c : cases) {
        PersonWithPosts fixture;
        // As numbers 9 comes before 10, while as text "10" would come first. These two rows make
        // the difference visible.
        fixture.Database().Execute("update B01 set SORTID = '10' where B0111 = '001.001.003.001'");
        fixture.Database().Execute("update B01 set SORTID = '9' where B0111 = '001.001.001'");
        for (std::size_t i = 0; i < c.posts.size(); ++i) {
            const FlagPost& post = c.posts[i];
            // The order number follows the position in the case, so the query below, sorted by
            // A0223, returns the flags in the order the case lists them.
            Post titled{post.org, "", "职务", std::to_string(i + 1), post.current};
            // Each flag starts as "0", so a "1" can only come from the update.
            fixture.AddPost(titled,
                            {{"A0221", post.level}, {"A0288", post.reached}, {"A0295", "0"}});
        }
        FormCells cells;
        UpdatePostTitles(fixture.db.Module(), fixture.person, cells);
        std::vector<std::string> flags;
        fixture.Database().SetTextParam(":A0000", fixture.person);
        fixture.Database().QueryColumn("select A0295 from A02 where A0000 = :A0000 order by A0223",
                                       flags);
        std::string joined;
        for (const std::string& flag : flags) {
            joined += flag;
        }
        EXPECT_EQ(joined, c.flags) << c.what;
    }
}

// The second post has the lower code 0121 and gets the flag. The "1" already stored on the first
// is not cleared, so two posts of one person can carry it.
TEST_F(PostTitles, TheFlagLeavesTheOtherPostsAsTheyWere) {
    AddPost({"001.001.001", "", "主任", "1"}, {{"A0221", "0122"}, {"A0295", "1"}});
    AddPost({"001.001.002", "", "处长", "2"}, {{"A0221", "0121"}, {"A0295", "0"}});
    FormCells cells;
    UpdatePostTitles(db.Module(), person, cells);
    std::vector<std::string> flags;
    Database().SetTextParam(":A0000", person);
    Database().QueryColumn("select A0295 from A02 where A0000 = :A0000 order by A0223", flags);
    EXPECT_EQ(flags, (std::vector<std::string>{"1", "1"}));
}

} // namespace
} // namespace osmir::edit
