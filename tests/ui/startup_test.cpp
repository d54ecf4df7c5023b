// Start-up before the main window: the code tables and the database of the program folder are
// opened, or the user is told why not.
#include "app/prompter.h"
#include "app/startup.h"
#include "exchange/lzmafile.h"
#include "model/currentpsnstru.h"
#include "model/opencodestru.h"
#include "store/fileio.h"
#include "support/tempprogramfolder.h"

#include <QTest>

#include <filesystem>

using osmir::app::Prompter;
using osmir::app::PromptRecord;

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Prompter::StartScript(); }
    void cleanup() { Prompter::StopScript(); }

    void opensTheDatabaseOfTheProgramFolder() {
        const osmir::test::TempProgramFolder folder;
        const auto database = osmir::app::OpenProgramDatabase(folder.Paths());
        QVERIFY(database != nullptr);
        QVERIFY(Prompter::Asked().empty());
        QVERIFY(std::filesystem::exists(folder.Paths().DatabaseFile()));
    }

    void showsTheOpenErrorWhenTheDatabaseCannotBeOpened() {
        const osmir::test::TempProgramFolder folder;
        std::filesystem::remove_all(folder.Paths().DbDir());
        const auto database = osmir::app::OpenProgramDatabase(folder.Paths());
        QVERIFY(database == nullptr);
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        const auto& shown = Prompter::Asked().front();
        QCOMPARE(shown.kind, PromptRecord::Kind::Error);
        QCOMPARE(shown.caption, QStringLiteral("提示"));
        QVERIFY(shown.text.startsWith(QStringLiteral("Failed to open database \"")));
    }

    void initialisesTheModelFromTheProgramFolder() {
        const osmir::test::TempProgramFolder folder;
        QVERIFY(osmir::app::InitModel(folder.Paths()));
        QVERIFY(Prompter::Asked().empty());
        QVERIFY(osmir::CodeTables().GetTable("GB2261A", "", false) != nullptr);
        QVERIFY(osmir::WorkingPsnStru().FindSet("A01") != nullptr);
        QVERIFY(osmir::ImportPsnStru().OrgSet() != nullptr);
        QVERIFY(!osmir::ImportMode());
    }

    void showsTheReadErrorWhenTheFieldDefinitionsCannotBeRead() {
        const osmir::test::TempProgramFolder folder;
        osmir::WriteWholeFile(folder.Paths().FieldDefinitionsFile(), "<package><s:Schema>");
        QVERIFY(!osmir::app::InitModel(folder.Paths()));
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        QCOMPARE(Prompter::Asked().front().kind, PromptRecord::Kind::Error);
    }

    void showsTheReadErrorWhenTheCodeTableFileCannotBeRead() {
        const osmir::test::TempProgramFolder folder;
        // Text that is neither UTF-8 nor GBK.
        const std::filesystem::path plain = folder.Dir() / "encode.ini";
        osmir::WriteWholeFile(plain, "[GB2261A]\n1=`\xFF\xFF|1\n");
        osmir::CompressFile(plain, folder.Paths().CodeTableFile());
        QVERIFY(!osmir::app::InitModel(folder.Paths()));
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        QCOMPARE(Prompter::Asked().front().kind, PromptRecord::Kind::Error);
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
