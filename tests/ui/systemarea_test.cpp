// The system area's data exchanges as the user runs them from the command row: the file
// dialogs and questions answered through the prompt script, the database checked afterwards.
#include "app/sysmainwindow.h"

#include "base/ui/prompter.h"
#include "datamodule/dtmsql.h"
#include "exchange/restorepoints.h"
#include "exchange/ui/restorepointsform.h"
#include "model/currentpsnstru.h"
#include "support/modalwindow.h"
#include "support/runningprogram.h"
#include "support/scratchdatabase.h"
#include "syntheticdata.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using osmir::RestorePointOperation;
using osmir::app::TfrmSysMain;
using osmir::test::ModalVisit;
using osmir::test::WhileModal;
using osmir::ui::PromptAnswer;
using osmir::ui::Prompter;
using osmir::ui::PromptRecord;
using osmir::ui::TfrmRestorePoints;

// The program on a database of a few synthetic persons, its main window in the system area.
struct SystemArea {
    // Members are destroyed in reverse order, so the window goes first and the program and its
    // temporary folder outlive it. Keep program on top: window is built from program.paths.
    osmir::test::RunningProgram program;
    osmir::test::TempDir files;
    // Held by pointer so that the constructor body can fill the database before the window exists.
    std::unique_ptr<TfrmSysMain> window;

    SystemArea() {
        osmir::synthetic::SyntheticOptions options;
        options.persons = 25;
        options.units = 4;
        options.person.photoShare = 0.2;
        const osmir::synthetic::SyntheticData data(options, program.paths.CodeTableFile());
        // Written before the window is made, so the window starts on a filled database rather than
        // having to notice rows that arrive later.
        osmir::synthetic::WriteSyntheticDatabase(data, osmir::dtmSQL(), osmir::CurrentPsnStru());
        window = std::make_unique<TfrmSysMain>(program.paths, osmir::dtmSQL());
        window->show();
        // Switches to the system area, whose btnBp buttons Click looks up by name.
        QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("ImgXTGL")), Qt::LeftButton);
    }

    // btnBp0 report export, 1 receive, 2 backup, 3 restore, 4 initialisation, 6 undo.
    void Click(int position) const {
        // The position becomes part of the object name: 2 looks up btnBp2. Renaming a button in
        // the window breaks the lookup, not the build.
        auto* button = window->findChild<QWidget*>(QStringLiteral("btnBp%1").arg(position));
        // A failed QVERIFY returns from Click itself, not from the test that called it, so the
        // test's later lines still run.
        QVERIFY(button != nullptr && button->isEnabled());
        // The simulated click is handled before this call returns, together with the dialogs it
        // opens. Hence a prompt script must be started before Click, and its results can be read
        // straight after.
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Renders the database as one string, so two states can be compared with ==. It is static
    // because it reads the shared dtmSQL() connection, which needs a living SystemArea.
    static std::string Dump() { return osmir::test::DumpDatabase(osmir::dtmSQL().Database()); }
    static std::int64_t Persons() {
        return osmir::test::CountRows(osmir::dtmSQL().Database(), "A01");
    }
};

// The operations the restore point list names, top to bottom.
QStringList ListedPoints(const TfrmRestorePoints& form) {
    QStringList operations;
    // Dereferenced unchecked: the form must contain a tree of exactly this name.
    const auto& list = *form.findChild<QTreeWidget*>(QStringLiteral("lvRestorePoints"));
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        // Column 1 carries the operation's name; the row order is kept, as the tests check it.
        operations << list.topLevelItem(row)->text(1);
    }
    return operations;
}

// Returns a reference to a child of the form, valid only while the form lives.
QPushButton& PutBackButton(const TfrmRestorePoints& form) {
    return *form.findChild<QPushButton*>(QStringLiteral("btnPutBack"));
}

// Stores the present content as a restore point labelled with the operation, without running that
// operation. Call it before the change it is meant to undo.
void KeepBefore(RestorePointOperation operation) {
    osmir::TRestorePoints::KeepBefore(osmir::dtmSQL(), operation);
}

// The last message box's text.
QString LastNotice() {
    // The list is empty when nothing was asked, and back() on it would be undefined. The last
    // record may also be a question, as after a No, so a text here is not always a closing
    // message.
    return Prompter::Asked().empty() ? QString() : Prompter::Asked().back().text;
}

} // namespace

// The tests share one pattern: build a SystemArea, start a script with the answers in the order
// the prompts come, click, then read what was asked. Starting a script also clears the earlier
// records, which is why one test can go through several scripts and look at each alone.
class SystemAreaTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test and data row, also when a check ended it early, so leftover answers
    // cannot reach the next one.
    void cleanup() { Prompter::StopScript(); }

    void backupThenRestoreGivesTheSameContent() {
        SystemArea area;
        const std::string before = SystemArea::Dump();
        // Typed without its extension: the dialog gives it ".vqdb".
        const QString backup = QString::fromStdString((area.files / "备份").string());
        Prompter::StartScript({PromptAnswer::Path(backup)});
        area.Click(2);
        QCOMPARE(LastNotice(), QStringLiteral("备份文件生成成功！"));
        QVERIFY(std::filesystem::exists(area.files / "备份.vqdb"));

        // Without this loss the final comparison would also pass for a restore that did nothing.
        osmir::dtmSQL().Database().Execute("delete from A01");
        // The first answer goes to the file dialog, the second to the question before the restore.
        // The extension is given this time because the file must match the one written.
        Prompter::StartScript({PromptAnswer::Path(backup + ".vqdb"), PromptAnswer::Yes()});
        area.Click(3);
        QCOMPARE(LastNotice(), QStringLiteral("信息恢复成功！"));
        // Nothing left over proves that both the dialog and the question appeared.
        QCOMPARE(Prompter::UnusedAnswers(), std::size_t{0});
        QCOMPARE(SystemArea::Dump(), before);
    }

    // A name holding a control character that XML cannot carry: the backup leaves it out and
    // says so in the success message's details.
    void aBackupTellsOfTheCharactersItLeftOut() {
        SystemArea area;
        // Exactly one bad character in one row, which gives the count of 1 expected in the
        // details.
        osmir::dtmSQL().Database().Execute(
            "update A01 set A0101 = A0101 || char(1) where rowid = 1");
        const QString backup = QString::fromStdString((area.files / "b.vqdb").string());
        Prompter::StartScript({PromptAnswer::Path(backup)});
        area.Click(2);
        const PromptRecord& told = Prompter::Asked().back();
        QCOMPARE(told.kind, PromptRecord::Kind::Information);
        QCOMPARE(told.text, QStringLiteral("备份文件生成成功！"));
        // The trailing space matters: "1 characters" or "10 character" would not match this
        // prefix.
        QVERIFY2(told.details.startsWith(QStringLiteral("1 character ")), qPrintable(told.details));
    }

    void restoreAnsweredNoChangesNothing() {
        SystemArea area;
        const QString backup = QString::fromStdString((area.files / "b.vqdb").string());
        Prompter::StartScript({PromptAnswer::Path(backup)});
        area.Click(2);
        // Makes the database differ from the backup, so a restore that went ahead despite the No
        // would show.
        osmir::dtmSQL().Database().Execute("delete from A01 where rowid = 1");
        const std::string changed = SystemArea::Dump();
        Prompter::StartScript({PromptAnswer::Path(backup), PromptAnswer::No()});
        area.Click(3);
        // The question being the last record means that neither a success nor an error message
        // followed it.
        QCOMPARE(Prompter::Asked().back().kind, PromptRecord::Kind::Question);
        QCOMPARE(SystemArea::Dump(), changed);
    }

    void initialisationAsksTwiceAndDeletesOnlyAfterTwoYes_data() {
        QTest::addColumn<bool>("advice");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("deleted");
        // The second answer is Yes here, so only the first No can have stopped the deletion.
        QTest::newRow("No to the advice") << false << true << false;
        QTest::newRow("No to the confirmation") << true << false << false;
        QTest::newRow("Yes to both") << true << true << true;
    }

    void initialisationAsksTwiceAndDeletesOnlyAfterTwoYes() {
        QFETCH(bool, advice);
        QFETCH(bool, confirm);
        QFETCH(bool, deleted);
        SystemArea area;
        const std::int64_t persons = SystemArea::Persons();
        // With no persons at the start, the deleted and the kept outcome would look alike.
        QVERIFY(persons > 0);
        Prompter::StartScript({advice ? PromptAnswer::Yes() : PromptAnswer::No(),
                               confirm ? PromptAnswer::Yes() : PromptAnswer::No()});
        area.Click(4);
        QCOMPARE(SystemArea::Persons(), deleted ? 0 : persons);
        const auto& asked = Prompter::Asked();
        QCOMPARE(asked.front().caption, QStringLiteral("提示"));
        // The second record is read only after a Yes to the first question; after a No it need not
        // exist.
        if (advice) {
            QCOMPARE(asked.at(1).caption, QStringLiteral("警告"));
        }
        // Compares two truth values: the success message must appear when the data was deleted and
        // must be absent when it was not.
        QCOMPARE(LastNotice() == QStringLiteral("系统初始化成功！"), deleted);
        // The password still works afterwards.
        QVERIFY(osmir::dtmSQL().CheckPassword(""));
    }

    void undoBringsBackWhatTheInitialisationDeleted() {
        SystemArea area;
        const std::string before = SystemArea::Dump();
        // No answers are needed: with no restore point kept yet, undo only shows a message.
        Prompter::StartScript();
        area.Click(6);
        QCOMPARE(LastNotice(), QStringLiteral("没有可以撤销的操作！"));

        Prompter::StartScript({PromptAnswer::Yes(), PromptAnswer::Yes()});
        // No KeepBefore here: the initialisation has to leave its own restore point, the single
        // entry listed below.
        area.Click(4);
        QCOMPARE(SystemArea::Persons(), std::int64_t{0});
        Prompter::StartScript({PromptAnswer::Yes()});
        QStringList listed;
        // Click(6) blocks while the form is open, so the first function works on the form from
        // inside that call and the second one opens it.
        const ModalVisit visit = WhileModal<TfrmRestorePoints>(
            [&listed](TfrmRestorePoints& form) {
                listed = ListedPoints(form);
                PutBackButton(form).click();
            },
            [&area] { area.Click(6); });
        // Checks that the form opened at all, and that putting the point back closed it.
        QVERIFY(visit.opened && !visit.leftOpen);
        QCOMPARE(listed, QStringList{QStringLiteral("系统初始化")});
        QCOMPARE(LastNotice(), QStringLiteral("撤销上次操作成功！"));
        QCOMPARE(SystemArea::Dump(), before);
    }

    // The list offers every restore point, newest first and chosen; an older one can be put back,
    // and No to the question leaves the list open with nothing changed.
    void undoPutsBackTheChosenRestorePoint() {
        SystemArea area;
        const std::string first = SystemArea::Dump();
        // Three states follow: full, one person less, and empty. The Init point holds the full
        // state and the Receive point the one with a person missing.
        KeepBefore(RestorePointOperation::Init);
        osmir::dtmSQL().Database().Execute("delete from A01 where rowid = 1");
        KeepBefore(RestorePointOperation::Receive);
        osmir::dtmSQL().Database().Execute("delete from A01");
        const std::string emptied = SystemArea::Dump();

        // One answer for each press of the put back button: the No leaves the list open, the Yes
        // carries the undo out.
        Prompter::StartScript({PromptAnswer::No(), PromptAnswer::Yes()});
        QStringList listed;
        QString chosenFirst;
        bool openAfterNo = false;
        std::string afterNo;
        WhileModal<TfrmRestorePoints>(
            [&](TfrmRestorePoints& form) {
                listed = ListedPoints(form);
                auto& list = *form.findChild<QTreeWidget*>(QStringLiteral("lvRestorePoints"));
                chosenFirst = list.currentItem()->text(1);
                // Row 1 is the older Init point; leaving the newest chosen would bring back the
                // state with one person missing.
                list.setCurrentItem(list.topLevelItem(1));
                PutBackButton(form).click();
                // Recorded here and checked after the form has closed, since a failed check inside
                // this function would return from it alone.
                openAfterNo = form.isVisible();
                afterNo = SystemArea::Dump();
                PutBackButton(form).click();
            },
            [&area] { area.Click(6); });
        QCOMPARE(listed, (QStringList{QStringLiteral("信息接收"), QStringLiteral("系统初始化")}));
        QCOMPARE(chosenFirst, QStringLiteral("信息接收"));
        QVERIFY(openAfterNo);
        QVERIFY(afterNo == emptied);
        QCOMPARE(LastNotice(), QStringLiteral("撤销上次操作成功！"));
        QVERIFY(SystemArea::Dump() == first);
    }

    void reportExportWritesAPackageAndIsRefusedWithoutOrganisations() {
        SystemArea area;
        const QString report = QString::fromStdString((area.files / "上报.vqup").string());
        Prompter::StartScript({PromptAnswer::Path(report)});
        area.Click(0);
        QCOMPARE(LastNotice(), QStringLiteral("上报文件生成成功！"));
        QVERIFY(std::filesystem::file_size(area.files / "上报.vqup") > 0);

        // The initialisation removes the organisations too, which sets up the refusal that
        // follows.
        Prompter::StartScript({PromptAnswer::Yes(), PromptAnswer::Yes()});
        area.Click(4);
        // No file dialog: the refusal comes first.
        Prompter::StartScript();
        area.Click(0);
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        QCOMPARE(LastNotice(), QStringLiteral("当前数据库中尚未建立机构,无法上报！"));
    }

    void receiveOpensTheReceiveDialog() {
        SystemArea area;
        QString opened;
        // Set before the click, because Click does not return while the dialog is open. The timer
        // fires once the dialog's own event loop runs.
        QTimer::singleShot(0, [&opened] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = dialog->windowTitle();
                // Ends the dialog so that Click can return; without it the test would hang.
                dialog->reject();
            }
        });
        area.Click(1);
        QCOMPARE(opened, QStringLiteral("信息接收"));
    }

    void aFailedBackupShowsItsCause() {
        SystemArea area;
        // The parent folder does not exist, so the file cannot be created, whatever rights the
        // user has.
        const QString unwritable =
            QString::fromStdString((area.files / "missing-folder" / "b.vqdb").string());
        Prompter::StartScript({PromptAnswer::Path(unwritable)});
        area.Click(2);
        const PromptRecord& shown = Prompter::Asked().back();
        QCOMPARE(shown.kind, PromptRecord::Kind::Error);
        QCOMPARE(shown.text, QStringLiteral("备份文件生成失败！"));
        // Only the presence of a cause is checked, as its wording is not fixed here.
        QVERIFY(!shown.details.isEmpty());
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(SystemAreaTest)
#include "systemarea_test.moc"
