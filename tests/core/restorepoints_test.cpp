// Restore points: a copy of the database as it was before each operation that replaces or merges
// its data, five kept, names unique within a second, foreign and partial files not listed, and
// the undo that puts one back, keeping the replaced database as a restore point itself.
#include "base/clock.h"
#include "datamodule/dtmsql.h"
#include "datamodule/personlistquery.h"
#include "exchange/dataexport.h"
#include "exchange/datainit.h"
#include "exchange/datareceive.h"
#include "exchange/datarestore.h"
#include "exchange/dataundo.h"
#include "exchange/orgpackage.h"
#include "exchange/restorepointerror.h"
#include "exchange/restorepoints.h"
#include "exchangefixture.h"
#include "model/currentpsnstru.h"
#include "model/psnstru.h"
#include "packagefixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace osmir {
namespace {

using test::OrgRows;

// The second row names the first as its parent, so listing 001.001 with its subordinates covers
// both. 001.001.001 is the row the org-import case deletes and brings back.
const OrgRows kOrgs = {{"001.001", "", "省局", "R1", "1"},
                       {"001.001.001", "001.001", "办公室", "", "2"}};
// Restore point names carry this time, so at this moment they begin with 20261221-074512.
constexpr CivilTime kMoment{CivilDate{2026, 12, 21}, 7, 45, 12};

class RestorePointsTest : public test::ExchangeTest {
public:
    // The fixed time is static state that outlives the fixture, so it is cleared here or it would
    // leak into later tests of the same process.
    ~RestorePointsTest() override { Clock::SetFixedNow(std::nullopt); }

protected:
    RestorePointsTest() {
        Clock::SetFixedNow(kMoment);
        AddOrgs(kOrgs);
        // The escape ends at D8 because p is not a hex digit. A letter from a to f in its place
        // would be read as part of the escape.
        AddPerson({test::NewKey(), "张三", "110101198001010011", "001.001", "\xFF\xD8photo"});
        // Serving, in a current post: listed under the organisation.
        Database().Execute("update A01 set A0163 = '1'");
        Database().Execute("update A02 set A0278 = '1'");
    }
    // Builds a new object on each call, so a test keeps no listing from before its last step.
    TRestorePoints Points() { return TRestorePoints::Of(Database()); }
    // Keeps the order of the listing, newest first, which the comparisons in the tests rely on.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const TRestorePoint& point : Points().List()) {
            names.push_back(point.Name);
        }
        return names;
    }
    // Opens the copy as a database of its own, so the comparison with Dump() is by content and not
    // by file bytes.
    static std::string DumpOf(const TRestorePoint& point) {
        TSQLiteDatabase copy(point.File);
        return test::DumpDatabase(copy);
    }
    // Takes 0 to 59 and replaces only the seconds of kMoment: AtSecond(30) gives 07:45:30. Tests
    // use it to give successive restore points distinct, ordered names.
    static void AtSecond(int second) {
        CivilTime moment = kMoment;
        moment.second = second;
        Clock::SetFixedNow(moment);
    }
    // The names the listing of the root organisation with its subordinates shows, which the
    // listing index answers.
    std::vector<std::string> Listed() {
        TPersonList persons;
        // The temporary from the builder lives until the end of this statement, so the
        // dereferenced query stays valid for the whole call.
        Module().QueryPersonList(*BuildPersonListQuery("", "001.001", Subordinates::Included),
                                 persons);
        std::vector<std::string> names;
        for (const TPersonInfo& person : persons) {
            names.push_back(person.A0101);
        }
        return names;
    }
};

// Needed because the two types refer to each other: OperationCase names the fixture in the
// signature of prepare, and the fixture takes OperationCase as its parameter type.
class RestorePointBefore;

// Each operation: what it needs made first (a package, a database without persons), then the
// operation itself on it.
struct OperationCase {
    // Used twice: as it stands in the expected file name, and without hyphens as the suffix of the
    // test name.
    const char* name;
    RestorePointOperation operation;
    const char* success;
    // May change the database as well as write a file. The path it returns is handed to run, and
    // is empty where the operation takes no file.
    std::function<std::filesystem::path(RestorePointBefore&)> prepare;
    std::function<TExchangeResult(TdtmSQL&, const std::filesystem::path&,
                                  const TExchangeCallbacks&)>
        run;
};

// The lambdas in kOperations are not members of the fixture, so what they reach through their
// reference has to be made public by the using declarations.
class RestorePointBefore : public RestorePointsTest,
                           public ::testing::WithParamInterface<OperationCase> {
public:
    using RestorePointsTest::Database;
    using RestorePointsTest::dir;
    using RestorePointsTest::Module;
    using RestorePointsTest::WritePackage;

protected:
    TExchangeResult RunOperation() {
        const std::filesystem::path file = GetParam().prepare(*this);
        // Taken after prepare, which may delete rows, and before run. A dump from before prepare
        // would not match the restore point in the cases that delete something.
        before = Dump();
        return GetParam().run(Module(), file, answers.Callbacks());
    }

    std::string before; // the database right before the operation
};

// Each row runs through all three parameterised tests, so a new operation needs only a row here.
// Its prepare has to leave the database in a state that the operation will visibly change.
const std::vector<OperationCase> kOperations = {
    {"restore", RestorePointOperation::Restore, "信息恢复成功！",
     [](RestorePointBefore& t) {
         auto file = t.dir / "b.vqdb";
         // EXPECT and not ASSERT, since a fatal assertion returns without a value and this lambda
         // has to return a path.
         EXPECT_TRUE(TDataExport::Backup(t.Module(), file, {}).Succeeded());
         // Makes the database differ from the backup just written. Otherwise the restore would put
         // back identical content and the check that the operation changed something would fail.
         t.Database().Execute("delete from A57");
         return file;
     },
     [](TdtmSQL& module, const std::filesystem::path& file, const TExchangeCallbacks& callbacks) {
         return TDataRestore::RestoreBackup(module, file, callbacks);
     }},
    {"receive", RestorePointOperation::Receive, "信息接收成功！",
     [](RestorePointBefore& t) {
         // The organisations are those already present, and the person has a new key and another
         // number, so receiving the package changes the data.
         return t.WritePackage("r.vqup", "U", kOrgs,
                               {{test::NewKey(), "李四", "110101198001010022", "001.001"}});
     },
     [](TdtmSQL& module, const std::filesystem::path& file, const TExchangeCallbacks& callbacks) {
         return TDataReceive::ReceivePackage(module, file, true, callbacks);
     }},
    {"org-import", RestorePointOperation::OrgImport, "机构数据包接收成功！",
     [](RestorePointBefore& t) {
         auto file = t.dir / "o.vqun";
         // Exported while both organisations still exist. The second is deleted afterwards, which
         // gives the import something to bring back.
         EXPECT_TRUE(TOrgPackage::Export(t.Module(), file).Succeeded());
         t.Database().Execute("delete from A01");
         t.Database().Execute("delete from B01 where B0111 = '001.001.001'");
         return file;
     },
     [](TdtmSQL& module, const std::filesystem::path& file, const TExchangeCallbacks& callbacks) {
         return TOrgPackage::Import(module, file, callbacks);
     }},
    {"init", RestorePointOperation::Init, "系统初始化成功！",
     [](RestorePointBefore&) { return std::filesystem::path(); },
     [](TdtmSQL& module, const std::filesystem::path&, const TExchangeCallbacks& callbacks) {
         return TDataInit::Initialise(module, callbacks);
     }},
};

TEST_P(RestorePointBefore, HoldsTheDatabaseAsItWasBeforeTheChange) {
    const TExchangeResult result = RunOperation();
    ASSERT_EQ(result.Message, GetParam().success) << result.Cause;
    const std::vector<TRestorePoint> points = Points().List();
    // Fatal, because the lines below index the first element.
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].Operation, GetParam().operation);
    EXPECT_EQ(points[0].Name, std::string("20261221-074512-") + GetParam().name + ".db");
    EXPECT_EQ(DumpOf(points[0]), before);
    // Guards the comparison above: if the operation did nothing, a copy taken after it would match
    // as well.
    EXPECT_NE(Dump(), before) << "the operation changed the database";
}

// The restore point belongs after the confirmation, so a refused operation must leave no copy
// behind.
TEST_P(RestorePointBefore, NoneAfterANo) {
    answers.yes = false;
    EXPECT_EQ(RunOperation().Status, TExchangeStatus::Cancelled);
    EXPECT_TRUE(Names().empty());
}

// A file where the folder should be: no restore point can be written, whoever runs the program.
TEST_P(RestorePointBefore, StopsTheOperationWhenNoneCanBeWritten) {
    test::WriteBytes(Points().Folder(), "in the way");
    const TExchangeResult result = RunOperation();
    EXPECT_EQ(result.Status, TExchangeStatus::Failed);
    EXPECT_EQ(result.Message, "无法创建还原点，操作已取消！");
    EXPECT_NE(result.Cause.find("the restore point folder"), std::string::npos) << result.Cause;
    EXPECT_EQ(Dump(), before) << "nothing changed";
    // Stopping this early must not leave import mode switched on.
    EXPECT_FALSE(ImportMode());
}

INSTANTIATE_TEST_SUITE_P(Operations, RestorePointBefore, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<OperationCase>& testCase) {
                             std::string name = testCase.param.name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so org-import becomes orgimport.
                             std::erase(name, '-');
                             return name;
                         });

// Seven copies at seconds 0 to 6 exceed the limit by two, so those of seconds 0 and 1 go and 06
// down to 02 remain.
TEST_F(RestorePointsTest, KeepsTheLastFive) {
    for (int second = 0; second < 7; ++second) {
        AtSecond(second);
        Points().Make(Database(), RestorePointOperation::Restore);
    }
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"20261221-074506-restore.db", "20261221-074505-restore.db",
                                        "20261221-074504-restore.db", "20261221-074503-restore.db",
                                        "20261221-074502-restore.db"}));
}

// The number counts all copies of the second, not those of one operation, so the second init gets
// 3. A plain descending sort of the names would fail here: digits sort before letters, which would
// put the unnumbered first copy on top.
TEST_F(RestorePointsTest, NamesStayUniqueAndOrderedWithinASecond) {
    for (const RestorePointOperation operation :
         {RestorePointOperation::Init, RestorePointOperation::Restore,
          RestorePointOperation::Init}) {
        Points().Make(Database(), operation);
    }
    const std::vector<TRestorePoint> points = Points().List();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].Name, "20261221-074512-3-init.db");
    EXPECT_EQ(points[1].Name, "20261221-074512-2-restore.db");
    EXPECT_EQ(points[2].Name, "20261221-074512-init.db");
    EXPECT_EQ(points[1].Operation, RestorePointOperation::Restore);
    EXPECT_EQ(points[1].TimeText(), "2026-12-21 07:45:12");
    EXPECT_EQ(points[1].Size, std::filesystem::file_size(points[1].File));
}

TEST_F(RestorePointsTest, ListsOnlyCompleteRestorePoints) {
    const std::filesystem::path pointsFolder = Points().Folder();
    // A directory with an otherwise valid name, which must not be listed. The call also creates
    // the restore point folder that the writes below need.
    std::filesystem::create_directories(pointsFolder / "20261221-074500-init.db");
    const std::vector<std::string> foreign = {
        "notes.txt",
        "20261221-074500-backup.db",   // no such operation
        "20261321-074500-init.db",     // no such month
        "20261221-074500-1-init.db",   // the first of a second has no number
        "20261221-074500-init.db.bak", // another extension
        "x20261221-074500-init.db",
        ".notes.part", // hidden, partial, but not a copy of ours
    };
    for (const std::string& name : foreign) {
        test::WriteBytes(pointsFolder / name, "foreign");
    }
    // What an interrupted copy leaves: dropped by the next restore point.
    const std::filesystem::path partial = pointsFolder / ".20261221-074501-undo.db.part";
    // SQLite names a rollback journal after its database with -journal appended, so an interrupted
    // copy can leave this second file.
    const std::filesystem::path journal = pointsFolder / ".20261221-074501-undo.db.part-journal";
    test::WriteBytes(partial, "half");
    test::WriteBytes(journal, "journal");
    EXPECT_TRUE(Names().empty());

    // The leftovers carry another second and another operation than this copy, so the cleanup has
    // to reach beyond its own file name.
    Points().Make(Database(), RestorePointOperation::Receive);
    EXPECT_EQ(Names(), std::vector<std::string>{"20261221-074512-receive.db"});
    EXPECT_FALSE(std::filesystem::exists(partial));
    EXPECT_FALSE(std::filesystem::exists(journal));
    for (const std::string& name : foreign) {
        EXPECT_TRUE(std::filesystem::exists(pointsFolder / name)) << name << " is not ours to drop";
    }
}

TEST_F(RestorePointsTest, UndoBringsBackThePreviousContentAndKeepsTheReplacedOne) {
    const std::string before = Dump();
    EXPECT_EQ(Listed(), std::vector<std::string>{"张三"}) << "the listing index is read";
    ASSERT_TRUE(TDataInit::Initialise(Module(), answers.Callbacks()).Succeeded());
    const std::string cleared = Dump();
    EXPECT_TRUE(Listed().empty());
    // The initialisation asked for confirmation too. Clearing its question lets the count below
    // cover the undo alone.
    answers.questions.clear();

    AtSecond(30);
    // An empty name selects the newest restore point, here the one the initialisation made at
    // second 12.
    const TExchangeResult result = TDataUndo::Undo(Module(), "", answers.Callbacks());
    EXPECT_EQ(result.Message, "撤销上次操作成功！") << result.Cause;
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Listed(), std::vector<std::string>{"张三"}) << "the listing follows the undo";
    EXPECT_EQ(WorkingPsnStru().GetOrgName(), "省局");
    ASSERT_EQ(answers.questions.size(), 1u);
    EXPECT_EQ(answers.questions[0].Caption, "警告");
    // The question gives the time and operation of the point to be put back, 07:45:12, not the
    // current time, 07:45:30.
    EXPECT_NE(answers.questions[0].Text.find("2026-12-21 07:45:12（系统初始化之前）"),
              std::string::npos)
        << answers.questions[0].Text;
    const std::vector<TRestorePoint> points = Points().List();
    // The point that was put back stays in the list, next to the new one holding the replaced
    // database.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].Name, "20261221-074530-undo.db");
    EXPECT_EQ(DumpOf(points[0]), cleared);

    // The undo undone, by name: back to the empty database, the header emptied with it.
    AtSecond(40);
    EXPECT_TRUE(TDataUndo::Undo(Module(), points[0].Name, answers.Callbacks()).Succeeded());
    EXPECT_EQ(Dump(), cleared);
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(WorkingPsnStru().GetOrgName(), "");
}

// With five points kept, the undo's own copy is a sixth and pushes out the oldest, which is the
// very one being put back. If it were dropped before it was read, the content could not return.
TEST_F(RestorePointsTest, UndoOfTheOldestKeepsIt) {
    const std::string oldest = Dump();
    AtSecond(0);
    const std::string name = Points().Make(Database(), RestorePointOperation::Receive).Name;
    // Sets the oldest point apart from the four that follow, so putting back the wrong one would
    // show in the dump.
    Database().Execute("delete from A57");
    for (int second = 1; second < 5; ++second) {
        AtSecond(second);
        Points().Make(Database(), RestorePointOperation::Receive);
    }
    AtSecond(10);
    ASSERT_TRUE(TDataUndo::Undo(Module(), name, answers.Callbacks()).Succeeded());
    EXPECT_EQ(Dump(), oldest);
    const std::vector<std::string> names = Names();
    EXPECT_EQ(names.size(), TRestorePoints::kKept);
    EXPECT_EQ(names.front(), "20261221-074510-undo.db");
}

TEST_F(RestorePointsTest, UndoRefusals) {
    auto result = TDataUndo::Undo(Module(), "", answers.Callbacks());
    EXPECT_EQ(result.Message, "没有可以撤销的操作！");
    Points().Make(Database(), RestorePointOperation::Init);
    // Changes the data after the copy, so an undo that went ahead despite the refusal would show
    // in the dump.
    Database().Execute("delete from A57");
    const std::string changed = Dump();

    // Well formed and of the right second, but the existing point is an init, so the whole name
    // has to match.
    result = TDataUndo::Undo(Module(), "20261221-074512-restore.db", answers.Callbacks());
    EXPECT_EQ(result.Status, TExchangeStatus::Failed);
    EXPECT_EQ(result.Message, "找不到所选的还原点！");
    EXPECT_NE(result.Cause.find("\"20261221-074512-restore.db\""), std::string::npos);

    answers.yes = false;
    result = TDataUndo::Undo(Module(), "", answers.Callbacks());
    EXPECT_EQ(result.Status, TExchangeStatus::Cancelled);
    EXPECT_EQ(Dump(), changed);
    // The copy of the current database may be made only after the confirmation; made earlier, it
    // would be a second entry here.
    EXPECT_EQ(Names().size(), 1u) << "nothing kept for an undo not made";
}

} // namespace
} // namespace osmir
