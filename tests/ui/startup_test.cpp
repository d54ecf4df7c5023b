// Start-up before the main window: the database of the program folder is opened, or the user
// is told why not.
#include "app/prompter.h"
#include "app/startup.h"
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
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
