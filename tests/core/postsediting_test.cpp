// The posts dialog's decisions: the post text and its order, the current post level, the
// save's checks in their order, a new post, a saved post's marks, deleting, and the base
// record's post fields written when the dialog goes.
#include "base/clock.h"
#include "base/processwide.h"
#include "edit/postsediting.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/fieldinfo.h"
#include "model/opencodestru.h"
#include "model/psnstru.h"
#include "support/pickerfields.h"
#include "support/scratchdatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace osmir {
namespace {

using edit::TPostsEditing;

// One A02 row as the cases write it. The defaults describe a current post without a level or level
// date, so {"1", "甲科", "科长"} gives just order, unit and post name.
struct TPost {
    std::string order;
    std::string unit;
    std::string post;
    // A code of the RZZT table: "1" is 在任 and "0" is 已免.
    std::string state = "1";
    // A code of the ZWJB table, where "0131" has the caption 科级正职.
    std::string level = {};
    std::string levelDate = {};
};

// Each test starts with two code tables, one posted base row for person P1 and no posts. The
// helpers and the TPostsEditing under test work on the same current person, so a change made by
// one is seen by the other.
class PostsEditing : public ::testing::Test {
public:
    PostsEditing() {
        // A fixed day keeps the date checks independent of the day the tests run.
        Clock::SetFixedToday(CivilDate{2024, 6, 14});
        // Each entry is the code, then the caption between the backtick and the bar. The level
        // tests expect exactly that caption.
        codeTables->AddFixedTable("ZWJB",
                                  {"0122=`处级正职|1", "0131=`科级正职|1", "0132=`科级副职|1"});
        codeTables->AddFixedTable("RZZT", {"1=`在任|1", "0=`已免|1"});
        TCommonStru& base = Base();
        base.Append();
        base.FieldByName("A0000").SetValue("P1");
        // An old title is stored first, so that Finish can be seen to replace it.
        base.FieldByName("A0192").SetValue("旧职务");
        base.PostRow();
    }
    // The fixed day is static state and would otherwise stay in force for later tests in the same
    // process.
    ~PostsEditing() override { Clock::SetFixedToday(std::nullopt); }
    PostsEditing(const PostsEditing&) = delete;
    PostsEditing& operator=(const PostsEditing&) = delete;

protected:
    static TCommonStru& Base() { return *CurrentPsnStru().FindSet("A01"); }
    static TCommonStru& Posts() { return *CurrentPsnStru().FindSet("A02"); }
    // Moves the base set to its first row before reading, so the result does not depend on where
    // the code under test left it.
    static std::string BaseValue(std::string_view field) {
        Base().First();
        return Base().FieldByName(field).GetValue();
    }

    // Rows are appended in the order given. That matters where two posts have the same order
    // number, because then the row order decides.
    static void AddPosts(const std::vector<TPost>& posts) {
        for (const TPost& post : posts) {
            TCommonStru& set = Posts();
            set.Append();
            set.FieldByName("A0000").SetValue("P1");
            set.FieldByName("A0223").SetValue(post.order);
            set.FieldByName("A0201A").SetValue(post.unit);
            set.FieldByName("A0215A").SetValue(post.post);
            set.FieldByName("A0278").SetValue(post.state);
            set.FieldByName("A0221").SetValue(post.level);
            set.FieldByName("A0288").SetValue(post.levelDate);
            set.PostRow();
        }
        // The first post becomes the current row, which is the one DeleteRow removes in the
        // deletion test.
        Posts().First();
    }

    test::ScratchDatabase db;
    ProcessWide<TOpenCodeStru> codeTables;
};

// The organisation's name stands once at the front, and a unit is named when it first comes up. In
// the first case posts 1 and 2 share 办公室, so the second adds only 党支部书记, while 预算科 is new and is
// written before 科长. Order "10" comes before "9" because text is compared character by character.
TEST_F(PostsEditing, DutyTextOrdersCurrentPostsAndNamesEachUnitOnce) {
    const struct {
        const char* what;
        std::vector<TPost> posts;
        const char* text;
    } cases[] = {
        {"the example",
         {{"1", "办公室", "主任"}, {"2", "办公室", "党支部书记"}, {"3", "预算科", "科长"}},
         "某市财政局办公室主任，党支部书记，预算科科长"},
        {"order numbers compare as text",
         {{"9", "甲科", "科员"}, {"10", "乙科", "科长"}},
         "某市财政局乙科科长，甲科科员"},
        {"equal order numbers keep the row order",
         {{"1", "甲科", "科长"}, {"1", "乙科", "副科长"}},
         "某市财政局甲科科长，乙科副科长"},
        {"a removed post is left out",
         {{"1", "甲科", "科长", "0"}, {"2", "乙科", "科员"}},
         "某市财政局乙科科员"},
        {"the marks of the unit path go", {{"1", "一处>二科", "科长"}}, "某市财政局一处二科科长"},
        {"without current posts nothing", {{"1", "甲科", "科长", "0"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one current person, so the rows of the case before must go first.
        Posts().ClearData(DeletedRows::Discard);
        CurrentPsnStru().SetOrgName("某市财政局");
        AddPosts(c.posts);
        EXPECT_EQ(TPostsEditing(Posts()).ComposeDutyText(), c.text);
    }
}

// Among the current posts that have a date and level, the earliest date wins, not the first row:
// 20120101 in row 2 beats 20150101 in row 1, giving 0122. With no current post both strings are
// empty.
TEST_F(PostsEditing, CurrentPostLevel) {
    const struct {
        const char* what;
        std::vector<TPost> posts;
        const char* caption;
        const char* code;
    } cases[] = {
        {"the first current post",
         {{"1", "甲", "科长", "1", "0131", "20100101"}},
         "科级正职",
         "0131"},
        {"a post without date and level is passed over",
         {{"1", "甲", "科员"}, {"2", "乙", "科长", "1", "0131", "20100101"}},
         "科级正职",
         "0131"},
        {"a later current post reached earlier replaces it",
         {{"1", "甲", "副科长", "1", "0132", "20150101"},
          {"2", "乙", "处长", "1", "0122", "20120101"}},
         "处级正职",
         "0122"},
        {"a removed post is left out",
         {{"1", "甲", "处长", "0", "0122", "20000101"},
          {"2", "乙", "科长", "1", "0131", "20100101"}},
         "科级正职",
         "0131"},
        {"no current post", {{"1", "甲", "处长", "0", "0122", "20000101"}}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Posts().ClearData(DeletedRows::Discard);
        AddPosts(c.posts);
        const TPostsEditing::TPostLevel level = TPostsEditing(Posts()).CurrentPostLevel();
        EXPECT_EQ(level.caption, c.caption);
        EXPECT_EQ(level.code, c.code);
    }
}

TEST_F(PostsEditing, ChecksInTheirOrder) {
    using Boxes = std::map<std::string, std::string>;
    // The date boxes are absent here and the case still passes, so dates may be left empty while
    // category and post name may not.
    const Boxes valid = {{"btn_A0222", "公务员、参照管理人员岗位"}, {"btn_A0215A", "科长"}};
    // Copies the valid boxes and overwrites the named ones, so each case lists only what differs.
    const auto with = [&valid](const Boxes& changes) {
        Boxes boxes = valid;
        for (const auto& [name, text] : changes) {
            boxes[name] = text;
        }
        return boxes;
    };
    // Two cases carry two mistakes to show which is reported first: the category before the post
    // name, and the appointment date before the level date. Among the dates, "20101332" has month
    // 13 and "2010013" has seven digits, so both are refused, while "201003" passes. Removal on
    // 20091231 is before the appointment on 20100101 and is refused; removal on the same day is
    // accepted.
    const struct {
        const char* what;
        Boxes boxes;
        const char* label;
        const char* message;
        const char* control;
    } cases[] = {
        {"all given", valid, "任职务层次时间", "", ""},
        {"no category", with({{"btn_A0222", " "}, {"btn_A0215A", ""}}), "任职务层次时间",
         "工作岗位类别不能为空！", "btn_A0222"},
        {"no post name", with({{"btn_A0215A", "  "}}), "任职务层次时间", "职务名称不能为空！",
         "btn_A0215A"},
        {"appointment not a date", with({{"btn_A0243", "20101332"}, {"btn_A0288", "x"}}),
         "任职务层次时间", "任职时间输入不正确！", "btn_A0243"},
        {"appointment in the future", with({{"btn_A0243", "20990101"}}), "任职务层次时间",
         "任职时间输入不正确！", "btn_A0243"},
        {"a year and month will do", with({{"btn_A0243", "201003"}}), "任职务层次时间", "", ""},
        {"level date with the level's label", with({{"btn_A0288", "2010"}}), "任正处级时间",
         "任正处级时间输入不正确！", "btn_A0288"},
        {"removal not a date", with({{"btn_A0265", "2010013"}}), "任职务层次时间",
         "免职时间输入不正确！", "btn_A0265"},
        {"removed before appointed", with({{"btn_A0243", "20100101"}, {"btn_A0265", "20091231"}}),
         "任职务层次时间", "免职时间不能早于任职时间！", "btn_A0265"},
        {"removed the day appointed", with({{"btn_A0243", "20100101"}, {"btn_A0265", "20100101"}}),
         "任职务层次时间", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Boxes& boxes = c.boxes;
        const auto refusal = TPostsEditing::Check(
            [&boxes](std::string_view name) {
                // The map compares with plain std::less, so its find needs a std::string made from
                // the view. A box that is not in the map reads as empty.
                const auto found = boxes.find(std::string(name));
                return found == boxes.end() ? std::string() : found->second;
            },
            c.label);
        // No refusal is turned into empty strings, which is what the accepted cases expect for
        // message and control.
        EXPECT_EQ(refusal ? refusal->message : std::string(), c.message);
        EXPECT_EQ(refusal ? refusal->control : std::string(), c.control);
    }
}

TEST_F(PostsEditing, LevelDateLabelFollowsTheLevel) {
    // The level's name is set between 任 and 时间. Check puts such a label in front of its message
    // about the level date.
    EXPECT_EQ(TPostsEditing::LevelDateLabel("正处级"), "任正处级时间");
}

TEST_F(PostsEditing, NewPostIsOrderedLastAndRefusedTwice) {
    AddPosts({{"1", "甲", "科长"}});
    TPostsEditing editing(Posts());
    ASSERT_TRUE(editing.AddRow());
    EXPECT_TRUE(editing.NewRowPending());
    // The one existing post has order "1", so the new one gets "2" and becomes the current row at
    // index 1, counted from zero.
    EXPECT_EQ(editing.NewPostOrder(), "2");
    EXPECT_EQ(Posts().RowIndex(), 1);
    // The new row carries the person's A0000 and an A0200 of its own before it is saved.
    EXPECT_EQ(Posts().FieldByName("A0000").GetValue(), "P1");
    EXPECT_EQ(Posts().FieldByName("A0200").GetValue().size(), 36U);
    // While a new post is pending a second one is refused, and the row count stays at 2.
    EXPECT_FALSE(editing.AddRow());
    EXPECT_EQ(Posts().RowCount(), 2);
    // The new post only empties its boxes when deleted; it stays pending.
    EXPECT_FALSE(editing.DeleteRow());
    EXPECT_EQ(Posts().RowCount(), 2);
}

TEST_F(PostsEditing, SavedPostTakesItsBoxesAndMarks) {
    test::RecordingEdit name;
    test::RecordingEdit exchange;
    // SaveRow takes the post name from the control bound to the field, so the test types into the
    // control and never sets the field.
    Posts().FieldByName("A0215A").SetControl(&name);
    TPostsEditing editing(Posts());
    ASSERT_TRUE(editing.AddRow());
    name.SetText("科长");
    // The first pass saves the pending new row, the second saves the same row again when it is no
    // longer new. A0279 must then change from "0" to "1".
    for (const bool withReason : {false, true}) {
        SCOPED_TRACE(withReason ? "an exchange reason" : "no exchange reason");
        // The one true mark ends up as "1" in A0251D, while A0278 and A0201D get "0". A0279 is not
        // among the marks: it is "1" exactly when the box btn_A0292 has text.
        editing.SaveRow({false, true, false}, [withReason](std::string_view box) {
            return withReason && box == "btn_A0292" ? std::string("调任") : std::string();
        });
        EXPECT_FALSE(editing.NewRowPending());
        // The row is already posted, so saving leaves no change open.
        EXPECT_TRUE(Posts().IsRowUnchanged());
        EXPECT_EQ(Posts().FieldByName("A0215A").GetValue(), "科长");
        EXPECT_EQ(Posts().FieldByName("A0278").GetValue(), "0");
        EXPECT_EQ(Posts().FieldByName("A0251D").GetValue(), "1");
        EXPECT_EQ(Posts().FieldByName("A0201D").GetValue(), "0");
        EXPECT_EQ(Posts().FieldByName("A0279").GetValue(), withReason ? "1" : "0");
    }
    // The field was given the address of a local control, so it is unbound before that control
    // goes out of scope.
    Posts().FieldByName("A0215A").SetControl(nullptr);
}

TEST_F(PostsEditing, DeletedPostIsGone) {
    AddPosts({{"1", "甲", "科长"}, {"2", "乙", "科员"}});
    TPostsEditing editing(Posts());
    ASSERT_TRUE(editing.DeleteRow());
    // Cancelling must not bring the row back, which shows that DeleteRow has already made the
    // deletion final.
    Posts().CancelChanges();
    ASSERT_EQ(Posts().RowCount(), 1);
    Posts().First();
    EXPECT_EQ(Posts().FieldByName("A0215A").GetValue(), "科员");
}

TEST_F(PostsEditing, FinishWritesTheBaseRecordAndDropsWhatWasNotSaved) {
    // A control bound to A0192 shows that Finish also refreshes what is on screen, not just the
    // stored value.
    test::RecordingEdit shown;
    Base().FieldByName("A0192").SetControl(&shown);
    AddPosts({{"1", "甲科", "科长", "1", "0131", "20100101"}});
    TPostsEditing editing(Posts());
    ASSERT_TRUE(editing.AddRow());
    // The given text goes to both A0192 and A0192A. Level caption and code come from the current
    // post: 0131 gives 科级正职 in A0149 and 0131 in A0148. The pending row is dropped, leaving one
    // post.
    editing.Finish("某局甲科科长");
    EXPECT_EQ(BaseValue("A0192"), "某局甲科科长");
    EXPECT_EQ(BaseValue("A0192A"), "某局甲科科长");
    EXPECT_EQ(BaseValue("A0149"), "科级正职");
    EXPECT_EQ(BaseValue("A0148"), "0131");
    EXPECT_EQ(shown.Text(), "某局甲科科长");
    EXPECT_EQ(Posts().RowCount(), 1);
    Base().FieldByName("A0192").SetControl(nullptr);
}

} // namespace
} // namespace osmir
