// The exchanges that replace or merge the organisations share one frame, and each keeps its own
// order of the rebuilt organisation tables, its place of the rebuild inside or after the import
// document, and its rule for reading the header again after a failure or a No.
#include "datamodule/dtmsql.h"
#include "datamodule/orgcodetable.h"
#include "exchange/dataexport.h"
#include "exchange/datainit.h"
#include "exchange/datareceive.h"
#include "exchange/datarestore.h"
#include "exchange/orgpackage.h"
#include "exchangefixture.h"
#include "model/currentpsnstru.h"
#include "model/opencodestru.h"
#include "model/psnstru.h"
#include "sqlite/sqliteexception.h"

#include <gtest/gtest.h>

#include <functional>

namespace osmir {
namespace {

using test::OrgRows;

// A parent and its child. The same rows go into the database and into each package written below.
const OrgRows kOrgs = {{"001.001", "", "省局", "R1", "1"},
                       {"001.001.001", "001.001", "办公室", "", "2"}};

// One build of an organisation table: its mode, and whether the import document was in force.
struct Build {
    std::string mode;
    bool importMode;
    // Lets whole lists of builds be compared in one expectation, including their order.
    bool operator==(const Build&) const = default;
};

// Watches the exchanges from the builder of the organisation tables: each build is noted with its
// mode and the import state at that moment, and can be made to fail.
class OrgChangeFrame : public test::ExchangeTest {
protected:
    OrgChangeFrame() {
        CodeTables().SetOrgTableBuilder([this](std::string_view mode, pugi::xml_node root) {
            // Noted before the possible throw, so a build that fails is counted too.
            builds.push_back({std::string(mode), ImportMode()});
            if (failBuilds) {
                throw ESQLiteException("the tree cannot be read");
            }
            // Hands over to the real builder, so the tables hold what the database contains at
            // that moment.
            BuildOrgCodeTable(Module(), mode, root);
        });
        AddOrgs(kOrgs);
        AddPerson({test::NewKey(), "张三", "110101198001010011", "001.001"});
        // Has to follow the rows added above, since the restore reads them back from this file. An
        // expectation is used because GoogleTest's assertions return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(TDataExport::Backup(Module(), backup, {}).Succeeded());
        report = WritePackage("r.vqup", "U", kOrgs,
                              {{test::NewKey(), "李四", "110101198001010022", "001.001.001"}});
        orgPackage = WritePackage("o.vqun", "N", kOrgs);
        // Bears the extension of a backup but the kind "X", so restore, receive and import can all
        // be given it to provoke a refusal.
        wrongKind = WritePackage("x.vqdb", "X", kOrgs);
    }

    // The database as the constructor made it, its tree built, the header of the working
    // document stale.
    void Reset() {
        // Empties the tables directly, because each case runs on the database that the previous
        // one has changed.
        for (const char* table : {"A01", "A02", "A57", "B01"}) {
            Database().Execute(std::string("delete from ") + table);
        }
        Database().Execute("update user_log set LINKPERSON = '0'");
        AddOrgs(kOrgs);
        AddPerson({test::NewKey(), "张三", "110101198001010011", "001.001"});
        // Must come before the rebuild in the next line, which would otherwise throw when the
        // preceding case had made the builds fail.
        failBuilds = false;
        CodeTables().GetOrgTable(OrgTableMode::Organisations, TableReload::Rebuild);
        // Forgets the build just made by the reset, so that only those of the operation under test
        // are compared.
        builds.clear();
        // Differs from the stored '0', which makes it visible whether an operation has read the
        // header again.
        WorkingPsnStru().SetLinkPsn("stale");
    }

    std::string StoredLinkPsn() { return Column("user_log", "LINKPERSON").front(); }

    // One exchange with a way to succeed and a way to be refused, and what is expected of the
    // frame around it.
    struct Case {
        const char* operation;
        std::function<void()> prepare; // after Reset
        std::function<TExchangeResult()> succeed;
        std::function<TExchangeResult()> fail; // a refusal that changes nothing
        std::vector<Build> rebuilds;
        bool headerAfterFailure;
        const char* failureMessage; // for anything thrown
    };

    // The cases differ in three points. Initialisation and restore rebuild in the order 2, 1, 3,
    // the other two in the order 1, 2, 3. Only the receive rebuilds while the import mode is on.
    // Only restore and receive read the header again after a refusal.
    std::vector<Case> Cases() {
        // The lambdas below copy this local object, as they run after this method has returned; a
        // reference to it would dangle.
        const auto callbacks = [this] { return answers.Callbacks(); };
        return {
            {"data initialisation",
             [] {},
             [=, this] { return TDataInit::Initialise(Module(), callbacks()); },
             [=, this] {
                 // The refusal here is the user's No and not a bad file. The answer is set back to
                 // yes afterwards, because the later cases share the same answers.
                 answers.yes = false;
                 TExchangeResult result = TDataInit::Initialise(Module(), callbacks());
                 answers.yes = true;
                 return result;
             },
             {{"2", false}, {"1", false}, {"3", false}},
             false,
             "系统初始化失败！"},
            {"restore",
             [] {},
             [=, this] { return TDataRestore::RestoreBackup(Module(), backup, callbacks()); },
             [=, this] { return TDataRestore::RestoreBackup(Module(), wrongKind, callbacks()); },
             {{"2", false}, {"1", false}, {"3", false}},
             true,
             "文件类型有问题，无法接收！"},
            {"receive",
             [] {},
             [=, this] {
                 return TDataReceive::ReceivePackage(Module(), report, true, callbacks());
             },
             [=, this] {
                 return TDataReceive::ReceivePackage(Module(), wrongKind, true, callbacks());
             },
             {{"1", true}, {"2", true}, {"3", true}},
             true,
             "文件类型有问题，无法接收！"},
            {"organisation import",
             // An import is refused outright while persons and organisations both exist.
             [this] { Database().Execute("delete from A01"); },
             [=, this] { return TOrgPackage::Import(Module(), orgPackage, callbacks()); },
             [=, this] { return TOrgPackage::Import(Module(), wrongKind, callbacks()); },
             {{"1", false}, {"2", false}, {"3", false}},
             false,
             "文件类型有问题，无法接收！"},
        };
    }

    // Initialised before the constructor's body runs, which already writes the backup to this
    // path.
    std::filesystem::path backup = dir / "b.vqdb";
    std::filesystem::path report, orgPackage, wrongKind;
    std::vector<Build> builds;
    bool failBuilds = false;
};

TEST_F(OrgChangeFrame, ASuccessRebuildsTheTablesInTheOperationsOrderThenReadsTheHeader) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.operation);
        Reset();
        // Comes after Reset, which puts the person back that the organisation import must not
        // find.
        c.prepare();
        const TExchangeResult result = c.succeed();
        EXPECT_TRUE(result.Succeeded()) << result.Message << '\n' << result.Cause;
        EXPECT_EQ(builds, c.rebuilds);
        // The stored value is read only now, as the operation itself may have changed it; the
        // header in memory has to match it.
        EXPECT_EQ(WorkingPsnStru().GetLinkPsn(), StoredLinkPsn());
        EXPECT_FALSE(ImportMode());
    }
}

TEST_F(OrgChangeFrame, AfterAFailureOrANoNothingIsRebuiltAndOnlySomeReadTheHeader) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.operation);
        Reset();
        c.prepare();
        // Taken after the preparation, so that its deletions do not count as a change made by the
        // refused operation.
        const std::string before = Dump();
        EXPECT_FALSE(c.fail().Succeeded());
        EXPECT_TRUE(builds.empty());
        // Where no new reading is expected, the text planted by Reset must still be there.
        EXPECT_EQ(WorkingPsnStru().GetLinkPsn(), c.headerAfterFailure ? StoredLinkPsn() : "stale");
        EXPECT_EQ(Dump(), before);
        EXPECT_FALSE(ImportMode());
    }
}

// The change itself is made; the user is told that the operation failed, and the cause says
// what did.
TEST_F(OrgChangeFrame, ARebuildThatFailsAfterTheChangeIsTheOperationsFailureWithItsCause) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.operation);
        Reset();
        c.prepare();
        // Set after Reset, which builds a table itself and would fail with this switch on.
        failBuilds = true;
        // Runs the way that normally succeeds, so the failure can only come from the rebuild.
        const TExchangeResult result = c.succeed();
        EXPECT_EQ(result.Status, TExchangeStatus::Failed);
        EXPECT_EQ(result.Message, c.failureMessage);
        // Looks at the first line alone, the outermost cause; without a line break the whole text
        // is compared.
        EXPECT_EQ(result.Cause.substr(0, result.Cause.find('\n')),
                  "the change was made, but the organisation code tables cannot be rebuilt");
        EXPECT_NE(result.Cause.find("\ncaused by: the tree cannot be read"), std::string::npos)
            << result.Cause;
        EXPECT_EQ(builds.size(), 1u) << "the first failing table ends the rebuild";
        // The exception may leave the rebuild while the import mode is on, as in the receive, and
        // the mode has to be ended on that path too.
        EXPECT_FALSE(ImportMode());
    }
}

} // namespace
} // namespace osmir
