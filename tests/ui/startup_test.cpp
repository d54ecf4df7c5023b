// Start-up before the main window: the model of the program folder is initialised and the
// database opened, or the user is told why not.
#include "app/startup.h"
#include "base/fileio.h"
#include "base/ui/prompter.h"
#include "datamodule/dtmsql.h"
#include "model/currentpsnstru.h"
#include "model/factory.h"
#include "model/opencodestru.h"
#include "model/setcodes.h"
#include "stream/lzmafile.h"
#include "support/tempprogramfolder.h"

#include <QTest>

#include <filesystem>

using osmir::ui::Prompter;
using osmir::ui::PromptRecord;

// Runs StartProgram on a fresh temporary program folder in each test and reads the outcome from
// two places: the returned model, which is null on failure, and the prompts that Prompter
// recorded. The failing cases first damage or remove one file of the folder, then expect no model
// and exactly one prompt.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    // The checks count prompts exactly, none or one, so the recording has to begin anew before
    // each test.
    void init() { Prompter::StartScript(); }
    void cleanup() { Prompter::StopScript(); }

    void initialisesTheModelAndOpensTheDatabase() {
        const osmir::test::TempProgramFolder folder;
        // The returned pointer owns the model. It has to stay in scope for the whole test, because
        // the global accessors used below throw once the model is gone.
        const auto model = osmir::app::StartProgram(folder.Paths());
        QVERIFY(model != nullptr);
        QVERIFY(Prompter::Asked().empty());
        QVERIFY(osmir::CodeTables().GetTable("GB2261A", "", osmir::TableReload::Keep) != nullptr);
        QVERIFY(osmir::WorkingPsnStru().FindSet(osmir::kBaseRecordSet) != nullptr);
        QVERIFY(osmir::ImportPsnStru().OrgSet() != nullptr);
        QVERIFY(!osmir::ImportMode());
        QVERIFY(osmir::dtmSQL().CheckPassword(""));
        QVERIFY(osmir::CodeTables().GetOrgTable(osmir::OrgTableMode::MainTree,
                                                osmir::TableReload::Keep) != nullptr);
        // The test registers no editor itself, so finding one shows that the factory was filled by
        // the time StartProgram returned.
        QVERIFY(osmir::EditorFactory().FindEditor("TCodeTree") != nullptr);
    }

    void theModelEndsWithItsOwnerAndNothingReachesItAfterwards() {
        const osmir::test::TempProgramFolder folder;
        // Resetting the returned pointer destroys the model at once, while the folder still
        // exists. After that the accessors must throw std::logic_error instead of handing out a
        // reference to a dead object.
        osmir::app::StartProgram(folder.Paths()).reset();
        QVERIFY_THROWS_EXCEPTION(std::logic_error, osmir::dtmSQL());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, osmir::CodeTables());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, osmir::CurrentPsnStru());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, osmir::EditorFactory());
    }

    void showsTheOpenErrorWhenTheDatabaseCannotBeOpened() {
        const osmir::test::TempProgramFolder folder;
        // A folder in the database's place: the file exists but SQLite cannot open it.
        std::filesystem::remove(folder.Paths().DatabaseFile());
        // create_directory does not replace a regular file, so the database file has to be removed
        // first.
        std::filesystem::create_directory(folder.Paths().DatabaseFile());
        QVERIFY(!osmir::app::StartProgram(folder.Paths()));
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        const auto& shown = Prompter::Asked().front();
        QCOMPARE(shown.kind, PromptRecord::Kind::Error);
        QCOMPARE(shown.caption, QStringLiteral("提示"));
        // Only the text up to the opening quote is compared, which keeps the check independent of
        // where the temporary folder lies.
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
        // SQLite by default creates a missing file when it opens one, so a failed start alone
        // would not prove that the folder was left as it was.
        QVERIFY(!std::filesystem::exists(folder.Paths().DatabaseFile()));
    }

    void showsTheReadErrorWhenTheFieldDefinitionsCannotBeRead() {
        const osmir::test::TempProgramFolder folder;
        // Neither element is closed, so the text is not well-formed XML and the parser itself has
        // to fail.
        osmir::WriteWholeFile(folder.Paths().FieldDefinitionsFile(), "<package><s:Schema>");
        QVERIFY(!osmir::app::StartProgram(folder.Paths()));
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        QCOMPARE(Prompter::Asked().front().kind, PromptRecord::Kind::Error);
        // The text names the file; the details give the chain down to the parser's words.
        const auto& shown = Prompter::Asked().front();
        // Only the end of the path is compared, as the folder in front of it differs from run to
        // run.
        QVERIFY(shown.text.contains(QStringLiteral("xxvq.xml\" cannot be read")));
        QVERIFY(shown.details.contains(QStringLiteral("caused by: XML error: ")));
    }

    void showsTheReadErrorWhenTheCodeTableFileCannotBeRead() {
        const osmir::test::TempProgramFolder folder;
        // Text that is neither UTF-8 nor GBK.
        const std::filesystem::path plain = folder.Dir() / "encode.ini";
        // The byte 0xFF occurs in no UTF-8 text and starts no GBK character, so both decodings
        // fail. The file is then properly compressed, which puts the failure in the text and not
        // in the unpacking.
        osmir::WriteWholeFile(plain, "[GB2261A]\n1=`\xFF\xFF|1\n");
        osmir::CompressFile(plain, folder.Paths().CodeTableFile());
        QVERIFY(!osmir::app::StartProgram(folder.Paths()));
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        QCOMPARE(Prompter::Asked().front().kind, PromptRecord::Kind::Error);
        // The message names the compressed file that the program opens, not the plain text it was
        // made from.
        QVERIFY(
            Prompter::Asked().front().text.contains(QStringLiteral("encode.db\" cannot be read")));
    }
};

// The class has Q_OBJECT and is defined in this source file, so the moc output must be included
// here, after the class, for the test to link.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
