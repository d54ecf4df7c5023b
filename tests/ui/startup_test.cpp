// Start-up before the main window: the model of the program folder is initialised and the
// database opened, or the user is told why not.
#include "app/startup.h"
#include "base/fileio.h"
#include "base/ui/prompter.h"
#include "data/dtmsql.h"
#include "model/currentpsnstru.h"
#include "model/opencodestru.h"
#include "stream/lzmafile.h"
#include "support/tempprogramfolder.h"

#include <QTest>

#include <filesystem>

using osmir::ui::Prompter;
using osmir::ui::PromptRecord;

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Prompter::StartScript(); }
    void cleanup() {
        Prompter::StopScript();
        osmir::DestroyDtmSQL();
    }

    void initialisesTheModelAndOpensTheDatabase() {
        const osmir::test::TempProgramFolder folder;
        QVERIFY(osmir::app::StartProgram(folder.Paths()));
        QVERIFY(Prompter::Asked().empty());
        QVERIFY(osmir::CodeTables().GetTable("GB2261A", "", false) != nullptr);
        QVERIFY(osmir::WorkingPsnStru().FindSet("A01") != nullptr);
        QVERIFY(osmir::ImportPsnStru().OrgSet() != nullptr);
        QVERIFY(!osmir::ImportMode());
        QVERIFY(osmir::dtmSQL().CheckPassword(""));
        QVERIFY(osmir::CodeTables().GetTable("B01", "2", false) != nullptr);
    }

    void showsTheOpenErrorWhenTheDatabaseCannotBeOpened() {
        const osmir::test::TempProgramFolder folder;
        std::filesystem::remove_all(folder.Paths().DbDir());
        QVERIFY(!osmir::app::StartProgram(folder.Paths()));
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        const auto& shown = Prompter::Asked().front();
        QCOMPARE(shown.kind, PromptRecord::Kind::Error);
        QCOMPARE(shown.caption, QStringLiteral("提示"));
        QVERIFY(shown.text.startsWith(QStringLiteral("Failed to open database \"")));
        // The cause goes into the details: here the open error has no deeper cause of its own.
        QCOMPARE(shown.details, shown.text);
    }

    void refusesAMissingDatabaseWithoutCreatingOne() {
        const osmir::test::TempProgramFolder folder;
        std::filesystem::remove(folder.Paths().DatabaseFile());
        QVERIFY(!osmir::app::StartProgram(folder.Paths()));
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        QVERIFY(Prompter::Asked().front().text.startsWith(
            QStringLiteral("Failed to open database \"")));
        QVERIFY(!std::filesystem::exists(folder.Paths().DatabaseFile()));
    }

    void showsTheReadErrorWhenTheFieldDefinitionsCannotBeRead() {
        const osmir::test::TempProgramFolder folder;
        osmir::WriteWholeFile(folder.Paths().FieldDefinitionsFile(), "<package><s:Schema>");
        QVERIFY(!osmir::app::StartProgram(folder.Paths()));
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        QCOMPARE(Prompter::Asked().front().kind, PromptRecord::Kind::Error);
        QVERIFY(Prompter::Asked().front().details.startsWith(QStringLiteral("XML error: ")));
    }

    void showsTheReadErrorWhenTheCodeTableFileCannotBeRead() {
        const osmir::test::TempProgramFolder folder;
        // Text that is neither UTF-8 nor GBK.
        const std::filesystem::path plain = folder.Dir() / "encode.ini";
        osmir::WriteWholeFile(plain, "[GB2261A]\n1=`\xFF\xFF|1\n");
        osmir::CompressFile(plain, folder.Paths().CodeTableFile());
        QVERIFY(!osmir::app::StartProgram(folder.Paths()));
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        QCOMPARE(Prompter::Asked().front().kind, PromptRecord::Kind::Error);
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
