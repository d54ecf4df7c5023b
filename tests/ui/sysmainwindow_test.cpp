// The main window as the program shows it: its areas, their buttons and panels, its shortcuts.
#include "app/sysmainwindow.h"

#include "app/areapicture.h"
#include "base/ui/prompter.h"
#include "datamodule/dtmsql.h"
#include "datamodule/organisationpersons.h"
#include "edit/cellindex.h"
#include "edit/sheet.h"
#include "edit/ui/datacheckform.h"
#include "edit/ui/gwyinfoform.h"
#include "model/ui/buttonedit.h"
#include "org/ui/orgmain.h"
#include "shell/ui/personarea.h"
#include "support/checkedprogram.h"
#include "support/modalwindow.h"
#include "support/runningprogram.h"
#include "support/scratchdatabase.h"
#include "support/tempprogramfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using osmir::app::TfrmSysMain;
using osmir::ui::TfrmDataCheck;
using osmir::ui::TFrmGwyInfo;

using osmir::test::RunningProgram;
using osmir::ui::PromptAnswer;
using osmir::ui::Prompter;
using osmir::ui::PromptRecord;
using osmir::ui::TfrmOrgMain;

// The root of the organisations, and one unit below it.
void AddOrgs() {
    // Writes straight into the program's database, so callers build RunningProgram first. They
    // also call this before building TfrmSysMain, so the window finds the organisations there from
    // its start.
    osmir::test::InsertRow(osmir::dtmSQL().Database(), "B01",
                           {{"B0111", "001.001"},
                            {"B0101", "总局"},
                            {"B0194", "1"},
                            {"B0114", "U0"},
                            {"SORTID", "1"}});
    // B0121 repeats the B0111 of the unit above, 001.001, which hangs this unit below the root;
    // the root's own row leaves B0121 out.
    osmir::test::InsertRow(osmir::dtmSQL().Database(), "B01",
                           {{"B0111", "001.001.001"},
                            {"B0121", "001.001"},
                            {"B0101", "财务处"},
                            {"B0194", "1"},
                            {"B0114", "U1"},
                            {"SORTID", "1"}});
}

// Reads the name from the database and not from the window, so a test can tell a saved change from
// one that is merely on screen. The parameter is bound before the query that uses it.
std::string StoredName(const std::string& code) {
    osmir::TSQLiteDatabase& database = osmir::dtmSQL().Database();
    database.SetTextParam(":B0111", code);
    return database.QueryText("select B0101 from B01 where B0111 = :B0111");
}

// Finds a control at any depth by object name and type; a control of the right name but the wrong
// type counts as missing. QVERIFY cannot be used here because on failure it returns without a
// value, so a missing control ends the whole test program through qFatal with its name, and
// callers need no null check.
template <typename T = QWidget> T* Child(const QWidget& window, const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
        qFatal("no child %s", name);
    }
    return child;
}

// isVisible() is true only when all the parents are shown as well, so the window must be shown
// before this is called or the list comes back empty.
QStringList VisibleClientPanels(const TfrmSysMain& window) {
    QStringList visible;
    for (const char* name : {"pnlCenter", "pnlOrg", "pnlOther"}) {
        if (Child(window, name)->isVisible()) {
            visible << QString::fromLatin1(name);
        }
    }
    return visible;
}

// The hints of the command row's visible buttons, a disabled one marked with "-".
QStringList ShownButtons(const TfrmSysMain& window) {
    // The list runs from btnBp0 to btnBp6 and drops hidden buttons, so a position in it is not
    // necessarily the button's number. A test that clicks a button uses the number.
    QStringList shown;
    for (int i = 0; i < 7; ++i) {
        // The byte array made by toLatin1() lives until the end of this statement, long enough for
        // Child to search by it and to print it if the search fails.
        const auto* button =
            Child<QToolButton>(window, QStringLiteral("btnBp%1").arg(i).toLatin1());
        if (button->isVisible()) {
            shown << (button->isEnabled() ? QString() : QStringLiteral("-")) + button->toolTip();
        }
    }
    return shown;
}

QStringList PictureHints(const TfrmSysMain& window) {
    // Fixed order: persons, organisations, system. The active area's hint ends in 2 and the others
    // in 1, so one comparison shows both which picture is lit and that the other two are not.
    QStringList hints;
    for (const char* name : {"imgXXGL", "ImgJGGL", "ImgXTGL"}) {
        hints << Child<osmir::app::TAreaPicture>(window, name)->Hint();
    }
    return hints;
}

// The click is delivered before this returns, so the switch of area, with any question it asks, is
// over by the caller's next line.
void ClickPicture(const TfrmSysMain& window, const char* name) {
    QTest::mouseClick(Child(window, name), Qt::LeftButton);
}

} // namespace

// Each test builds its own program first and the window second, because the window takes its paths
// and its database from the program. Locals are destroyed in reverse, so the window goes before
// the program it works on. Functions ending in _data supply the rows for the test of the same
// name, which runs once per row.
class SysMainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensInThePersonArea() {
        RunningProgram program;
        TfrmSysMain window(program.paths, osmir::dtmSQL());
        window.show();
        QCOMPARE(window.objectName(), QStringLiteral("frmSysMain"));
        QCOMPARE(window.windowTitle(), QStringLiteral("OSMIR"));
        // The area keeps its name ending in 1 even while it is active; only the hint of its
        // picture changes to xxgl2.
        QCOMPARE(window.Areas().CurrentArea(), std::string("xxgl1"));
        QCOMPARE(PictureHints(window), (QStringList{"xxgl2", "jggl1", "xtgl1"}));
        QCOMPARE(VisibleClientPanels(window), QStringList{"pnlCenter"});
        // Only the beginning is compared, so the version after the V can change without touching
        // this test.
        QVERIFY(Child<QLabel>(window, "RzStatusPane1")->text().startsWith("OSMIR V"));
        QVERIFY(!Child<QLabel>(window, "RzClockStatus1")->text().isEmpty());
        // Five of the seven buttons are shown, and none carries the "-" of a disabled one although
        // no person is selected.
        QCOMPARE(ShownButtons(window),
                 (QStringList{"Alt+A", "Alt+M", "Alt+D", "Alt+E", "数据检查"}));
    }

    // Alt+D clicks the person area's delete button wherever the focus is in the window, and
    // only with Alt alone and only in that area.
    void altShortcutsActInTheirAreaWithAltAlone_data() {
        QTest::addColumn<QByteArray>("area");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("clicks");
        QTest::newRow("person area, Alt") << QByteArray("imgXXGL") << int(Qt::AltModifier) << 1;
        // Ctrl+Alt and Shift+Alt contain Alt too, so a handler that merely looked for the Alt bit
        // would click here. These two rows are what requires an exact match.
        QTest::newRow("person area, Ctrl+Alt")
            << QByteArray("imgXXGL") << int(Qt::AltModifier | Qt::ControlModifier) << 0;
        QTest::newRow("person area, Shift+Alt")
            << QByteArray("imgXXGL") << int(Qt::AltModifier | Qt::ShiftModifier) << 0;
        QTest::newRow("person area, no Alt") << QByteArray("imgXXGL") << int(Qt::NoModifier) << 0;
        QTest::newRow("system area, Alt") << QByteArray("ImgXTGL") << int(Qt::AltModifier) << 0;
    }

    void altShortcutsActInTheirAreaWithAltAlone() {
        QFETCH(QByteArray, area);
        QFETCH(int, modifiers);
        QFETCH(int, clicks);
        RunningProgram program;
        TfrmSysMain window(program.paths, osmir::dtmSQL());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window opens in the person area, and a click on the active area does nothing. Going
        // through the organisations first makes the person rows pass through a real switch as
        // well.
        ClickPicture(window, "ImgJGGL");
        ClickPicture(window, area.constData());
        // Made after the switches, so it counts nothing but clicks caused by the key press below.
        QSignalSpy deleteClicks(Child<QToolButton>(window, "btn13"), &QToolButton::clicked);
        QWidget* search = Child(window, "edtPsnName");
        // The focus is put on the search field, away from the delete button, so a click can come
        // only from the window's own handling of the key.
        search->setFocus();
        QTest::keyClick(search, Qt::Key_D, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(deleteClicks.count(), clicks);
    }

    // The same letter is the active area's command: in the organisation area the editor's
    // export asks for a file; in the person area the Excel export, with nobody selected, asks
    // for a selection first.
    void altEExportsTheActiveAreasRecords_data() {
        QTest::addColumn<QByteArray>("area");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("organisations")
            << QByteArray("ImgJGGL") << int(PromptRecord::Kind::SaveFile) << QString();
        QTest::newRow("persons") << QByteArray("imgXXGL") << int(PromptRecord::Kind::Information)
                                 << QStringLiteral("请选择人员！");
    }

    void altEExportsTheActiveAreasRecords() {
        QFETCH(QByteArray, area);
        QFETCH(int, kind);
        QFETCH(QString, text);
        RunningProgram program;
        AddOrgs();
        // The cancelled answer is for the file dialog of the organisations row; the persons row
        // shows a plain message instead. Starting the script before the area clicks also records
        // anything those clicks might ask.
        Prompter::StartScript({PromptAnswer::DialogCancelled()});
        TfrmSysMain window(program.paths, osmir::dtmSQL());
        window.show();
        ClickPicture(window, "ImgJGGL");
        ClickPicture(window, area.constData());
        QWidget* focus = Child(window, "rzbtnSearch");
        QTest::keyClick(focus, Qt::Key_E, Qt::AltModifier);
        // The records are copied and the script stopped before the first check, because a failing
        // QCOMPARE returns at once and would leave the script running for the tests that follow.
        const std::vector<PromptRecord> asked = Prompter::Asked();
        Prompter::StopScript();
        // Exactly one prompt in all. In the persons row this also shows that leaving the
        // organisation area with an unchanged record asks nothing.
        QCOMPARE(asked.size(), std::size_t{1});
        QCOMPARE(int(asked.front().kind), kind);
        // An empty text in the data row means that the text is not compared, as for the file
        // dialog.
        if (!text.isEmpty()) {
            QCOMPARE(asked.front().text, text);
        }
    }

    void altAInTheOrganisationAreaAddsUnderTheSelectedNode() {
        RunningProgram program;
        AddOrgs();
        TfrmSysMain window(program.paths, osmir::dtmSQL());
        window.show();
        ClickPicture(window, "ImgJGGL");
        auto* editor = Child<TfrmOrgMain>(window, "frmOrgMain");
        // Entering the area has put the root on screen as an existing record; this is the state
        // that Alt+A has to change.
        QVERIFY(!editor->IsNew());
        QCOMPARE(Child<osmir::ui::TButtonEdit>(window, "btn_B0101")->text(),
                 QStringLiteral("总局"));
        QTest::keyClick(Child(window, "edtPsnName"), Qt::Key_A, Qt::AltModifier);
        QVERIFY(editor->IsNew());
        // The code is still that of the root, now as the node the new unit goes under, while the
        // name field is blank. value_or turns an absent code into a failed comparison instead of
        // an exception.
        QCOMPARE(editor->EditNodeCode().value_or(""), std::string("001.001"));
        QCOMPARE(Child<osmir::ui::TButtonEdit>(window, "btn_B0101")->text(), QString());
    }

    // A received organisation structure refuses adding and deleting by key, while the command
    // row's button still adds.
    void altAIsRefusedOnAReceivedStructureButTheButtonAdds() {
        RunningProgram program;
        AddOrgs();
        // The statement has no condition, so it marks every row of user_log. It runs before the
        // window is built, so the window meets a received structure from the start.
        osmir::dtmSQL().Database().Execute("update user_log set LINKPERSON = '1'");
        TfrmSysMain window(program.paths, osmir::dtmSQL());
        window.show();
        ClickPicture(window, "ImgJGGL");
        auto* editor = Child<TfrmOrgMain>(window, "frmOrgMain");
        // The key comes before the button: once the button has put the editor into its new state,
        // a refused key could no longer be told from an accepted one.
        QTest::keyClick(Child(window, "rzbtnSearch"), Qt::Key_A, Qt::AltModifier);
        QVERIFY(!editor->IsNew());
        QTest::mouseClick(Child(window, "btnBp0"), Qt::LeftButton);
        QVERIFY(editor->IsNew());
        QCOMPARE(editor->EditNodeCode().value_or(""), std::string("001.001"));
    }

    // Leaving the organisation area offers to save the record on screen; entering it again
    // shows the organisations as stored.
    void leavingTheOrganisationAreaOffersToSave_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<std::string>("stored");
        // The test changes 总局 to 总局机关 on screen, so Yes must leave the longer name in the database
        // and No the original.
        QTest::newRow("Yes") << true << std::string("总局机关");
        QTest::newRow("No") << false << std::string("总局");
    }

    void leavingTheOrganisationAreaOffersToSave() {
        QFETCH(bool, save);
        QFETCH(std::string, stored);
        RunningProgram program;
        AddOrgs();
        TfrmSysMain window(program.paths, osmir::dtmSQL());
        window.show();
        ClickPicture(window, "ImgJGGL");
        auto* name = Child<osmir::ui::TButtonEdit>(window, "btn_B0101");
        name->setText(QStringLiteral("总局机关"));
        // The script starts after the edit and just before the area is left, so the first recorded
        // prompt is the one that leaving raises.
        Prompter::StartScript({save ? PromptAnswer::Yes() : PromptAnswer::No()});
        ClickPicture(window, "imgXXGL");
        const QString question = Prompter::Asked().front().text;
        Prompter::StopScript();
        QCOMPARE(question, QStringLiteral("当前机构信息已修改，您是否保存？"));
        QCOMPARE(StoredName("001.001"), stored);
        QCOMPARE(VisibleClientPanels(window), QStringList{"pnlCenter"});

        // After No the field last held the unsaved 总局机关, so finding 总局 in it now proves that the
        // record was read again and not just shown again.
        ClickPicture(window, "ImgJGGL");
        QCOMPARE(name->text(), QString::fromStdString(stored));
    }

    void areaPicturesSwitchPanelsAndButtons_data() {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QStringList>("hints");
        QTest::addColumn<QStringList>("panels");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("organisations")
            << QByteArray("ImgJGGL") << QStringList{"xxgl1", "jggl2", "xtgl1"}
            << QStringList{"pnlOrg"} << QStringList{"Alt+A", "Alt+D", "Alt+I", "Alt+E"};
        // The system area is the one that shows all seven buttons, and their hints are
        // descriptions instead of shortcuts.
        QTest::newRow("system") << QByteArray("ImgXTGL") << QStringList{"xxgl1", "jggl1", "xtgl2"}
                                << QStringList{"pnlOther"}
                                << QStringList{"上报数据",   "接收数据", "数据备份",    "数据恢复",
                                               "数据初始化", "修改密码", "撤销上次操作"};
    }

    void areaPicturesSwitchPanelsAndButtons() {
        QFETCH(QByteArray, picture);
        QFETCH(QStringList, hints);
        QFETCH(QStringList, panels);
        QFETCH(QStringList, buttons);
        RunningProgram program;
        TfrmSysMain window(program.paths, osmir::dtmSQL());
        window.show();
        ClickPicture(window, picture.constData());
        QCOMPARE(PictureHints(window), hints);
        QCOMPARE(VisibleClientPanels(window), panels);
        QCOMPARE(ShownButtons(window), buttons);

        // The way back must restore exactly the hints and the panel the window opened with,
        // whichever area was visited.
        ClickPicture(window, "imgXXGL");
        QCOMPARE(PictureHints(window), (QStringList{"xxgl2", "jggl1", "xtgl1"}));
        QCOMPARE(VisibleClientPanels(window), QStringList{"pnlCenter"});
    }

    void clickingTheActiveAreaDoesNothing() {
        RunningProgram program;
        TfrmSysMain window(program.paths, osmir::dtmSQL());
        window.show();
        ClickPicture(window, "ImgXTGL");
        auto* status = Child<QLabel>(window, "RzStatusPane2");
        // A marker written over the status text: if the second click ran the switch again and set
        // this pane, the marker would be gone.
        status->setText(QStringLiteral("unchanged"));
        ClickPicture(window, "ImgXTGL");
        QCOMPARE(status->text(), QStringLiteral("unchanged"));
        QCOMPARE(window.Areas().CurrentArea(), std::string("xtgl1"));
        QCOMPARE(PictureHints(window), (QStringList{"xxgl1", "jggl1", "xtgl2"}));
    }

    void systemAreaOpensThePasswordChange() {
        RunningProgram program;
        TfrmSysMain window(program.paths, osmir::dtmSQL());
        window.show();
        ClickPicture(window, "ImgXTGL");
        QString opened;
        // The click below does not return while the modal dialog is open, so the check is queued
        // beforehand and runs inside the dialog's own event loop. It must close the dialog, or the
        // click would never come back. If no dialog is active, the title stays empty and the
        // comparison fails.
        QTimer::singleShot(0, [&opened] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = dialog->windowTitle();
                dialog->reject();
            }
        });
        // Buttons count from 0, so btnBp5 is the sixth command of the system area, 修改密码.
        QTest::mouseClick(Child(window, "btnBp5"), Qt::LeftButton);
        QCOMPARE(opened, QStringLiteral("密码修改"));
    }

    // The fifth command checks the organisation selected in the tree, with its subordinates
    // as "包含下级" says: a fault planted below the first organisation is found only with them.
    void dataCheckChecksTheSelectedOrganisation_data() {
        QTest::addColumn<bool>("subordinates");
        QTest::newRow("包含下级") << true;
        QTest::newRow("without subordinates") << false;
    }

    void dataCheckChecksTheSelectedOrganisation() {
        QFETCH(bool, subordinates);
        osmir::test::CheckedProgram checked;
        // The persons of the root itself. Taking them away from the list with subordinates leaves
        // those who belong only to units below; the loop keeps the last of them.
        const std::vector<std::string> inRoot =
            osmir::OrganisationPersonIds(osmir::dtmSQL(), "001.001", osmir::Subordinates::Excluded);
        std::string below;
        for (const std::string& id : osmir::OrganisationPersonIds(osmir::dtmSQL(), "001.001",
                                                                  osmir::Subordinates::Included)) {
            if (std::find(inRoot.begin(), inRoot.end(), id) == inRoot.end()) {
                below = id;
            }
        }
        QVERIFY(!below.empty());
        // The fault sits on a person outside the root itself, so the two rows must differ: one
        // refusal with subordinates, none without.
        osmir::test::Plant(osmir::test::kBadBirthDate, below);
        TfrmSysMain window(checked.program.paths, osmir::dtmSQL());
        window.show();
        auto* orgLink = Child<QCheckBox>(window, "cbOrgLink");
        // The box's starting state is not assumed: it is clicked only when it differs from the one
        // wanted. A click, unlike setChecked, also sends the signal a user's click would.
        if (orgLink->isChecked() != subordinates) {
            orgLink->click();
        }
        QCOMPARE(orgLink->isChecked(), subordinates);
        QCOMPARE(Child<QToolButton>(window, "btnBp4")->toolTip(), QStringLiteral("数据检查"));

        std::vector<std::string> refused;
        // The second function opens the window and the first runs with it while it is open. The
        // refusals are copied out there, because the form is not available after the visit.
        const osmir::test::ModalVisit visit = osmir::test::WhileModal<TfrmDataCheck>(
            [&refused](TfrmDataCheck& form) {
                for (const osmir::edit::TPersonRefusal& refusal : form.Refusals()) {
                    refused.push_back(refusal.personId + " " + refusal.cell);
                }
            },
            [&window] { QTest::mouseClick(Child(window, "btnBp4"), Qt::LeftButton); });
        QVERIFY(visit.opened);
        // Each entry is a person's id, a space and the refusing cell. The planted birth date is
        // refused at A0107, and no other refusal may appear beside it.
        QCOMPARE(refused, subordinates ? std::vector<std::string>{below + " A0107"}
                                       : std::vector<std::string>{});
    }

    // Without an organisation a new person is refused with the message; with one, the
    // registration window opens for a new person.
    void newPersonNeedsAnOrganisation_data() {
        QTest::addColumn<bool>("organisations");
        QTest::newRow("no organisation") << false;
        QTest::newRow("organisations") << true;
    }

    void newPersonNeedsAnOrganisation() {
        QFETCH(bool, organisations);
        RunningProgram program;
        if (organisations) {
            AddOrgs();
        }
        TfrmSysMain window(program.paths, osmir::dtmSQL());
        window.show();
        // An empty script is enough: the one prompt expected is an information message, which
        // needs no answer, and with organisations there must be none.
        Prompter::StartScript();
        // Stays empty when the registration window never opens, which is what the row without
        // organisations expects.
        std::string state;
        const osmir::test::ModalVisit visit = osmir::test::WhileModal<TFrmGwyInfo>(
            [&state](TFrmGwyInfo& form) { state = form.Form().StateText(); },
            [&window] {
                QTest::keyClick(Child(window, "edtPsnName"), Qt::Key_A, Qt::AltModifier);
            });
        const std::vector<PromptRecord> asked = Prompter::Asked();
        Prompter::StopScript();
        QCOMPARE(visit.opened, organisations);
        QCOMPARE(state, organisations ? std::string("增加状态") : std::string());
        QCOMPARE(static_cast<int>(asked.size()), organisations ? 0 : 1);
        if (!organisations) {
            QCOMPARE(asked.front().kind, PromptRecord::Kind::Information);
            QCOMPARE(asked.front().text, QStringLiteral("请先在机构维护中建立机构！"));
            QCOMPARE(asked.front().caption, QStringLiteral("提示"));
        }
    }

    // A double click on the list or the open command shows the person of the row with the
    // whole list to step through; the list shows the persons as stored after the window closes.
    void openingFromTheListShowsThePersonOfTheRow_data() {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("double click") << true;
        QTest::newRow("Alt+M") << false;
    }

    void openingFromTheListShowsThePersonOfTheRow() {
        QFETCH(bool, doubleClick);
        osmir::test::CheckedProgram checked;
        TfrmSysMain window(checked.program.paths, osmir::dtmSQL());
        window.show();
        Child<QCheckBox>(window, "cbOrgLink")->click();
        auto* list = Child<QTableView>(window, "lvPerson");
        const osmir::TPersonList& listed =
            Child<osmir::ui::TPersonArea>(window, "pnlCenter")->Listing().PersonList();
        // With at least three persons, row 1 has a neighbour on either side, so an index of 1
        // cannot be mistaken for the first or the last person.
        QVERIFY(listed.size() > 2);
        // The ids are copied now because listed refers to the area's own list, which is read again
        // when the registration window closes.
        std::vector<std::string> expectedIds;
        for (const osmir::TPersonInfo& person : listed) {
            expectedIds.push_back(person.A0000);
        }
        const std::string second = expectedIds[1];

        std::vector<std::string> shownList;
        int shownIndex = -1;
        std::string shownPerson;
        const osmir::test::ModalVisit visit = osmir::test::WhileModal<TFrmGwyInfo>(
            [&](TFrmGwyInfo& form) {
                shownList = form.Form().PersonList();
                shownIndex = form.Form().PersonIndex();
                shownPerson = form.Form().PersonId();
                // The name is changed behind the window's back, directly in the database, and the
                // window is then closed by reject(). The new name in the list afterwards can
                // therefore come only from reading the stored persons again.
                osmir::TSQLiteDatabase& database = osmir::dtmSQL().Database();
                database.SetTextParam(":A0000", second);
                database.Execute("update A01 set A0101 = '改名' where A0000 = :A0000");
                form.reject();
            },
            [&] {
                // visualRect answers in the coordinates of the viewport, so the mouse events are
                // sent to the viewport and not to the table around it.
                const QPoint at = list->visualRect(list->model()->index(1, 0)).center();
                // The single click selects row 1, which Alt+M needs because the key carries no
                // position of its own.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                if (doubleClick) {
                    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                } else {
                    QTest::keyClick(list, Qt::Key_M, Qt::AltModifier);
                }
            });
        QVERIFY(visit.opened);
        QCOMPARE(shownList, expectedIds);
        QCOMPARE(shownIndex, 1);
        QCOMPARE(shownPerson, second);
        QCOMPARE(list->model()->index(1, 0).data().toString(), QStringLiteral("改名"));
    }

    // Alt+E in the person area with persons selected: the folder asked for, then one workbook
    // per selected person in it.
    void altEExportsTheSelectedPersonsIntoTheFolderChosen() {
        osmir::test::CheckedProgram checked;
        const osmir::test::TempDir out;
        TfrmSysMain window(checked.program.paths, osmir::dtmSQL());
        window.show();
        Child<QCheckBox>(window, "cbOrgLink")->click();
        auto* list = Child<QTableView>(window, "lvPerson");
        // Selects every listed person, and the ids are taken before the export so that the files
        // can be compared with what was selected at that moment.
        list->selectAll();
        const std::vector<std::string> selected =
            Child<osmir::ui::TPersonArea>(window, "pnlCenter")->SelectedPersonIds();
        QVERIFY(selected.size() > 2);
        Prompter::StartScript({PromptAnswer::Path(QString::fromStdString(out.Dir().string()))});
        QTest::keyClick(Child(window, "rzbtnSearch"), Qt::Key_E, Qt::AltModifier);
        const std::vector<PromptRecord> asked = Prompter::Asked();
        Prompter::StopScript();
        QCOMPARE(asked.size(), std::size_t{1});
        QCOMPARE(asked.front().kind, PromptRecord::Kind::Folder);
        QCOMPARE(asked.front().caption, QStringLiteral("选择文件夹"));
        // Sets are compared because a directory is listed in no particular order.
        std::set<std::string> exported;
        for (const auto& entry : std::filesystem::directory_iterator(out.Dir())) {
            const std::string stem = entry.path().stem().string();
            // The person's id is what follows the last underscore of the file name: in "X_12" it
            // stands at 1, so the text from 2 on, "12", is kept. Without an underscore rfind gives
            // npos, adding 1 wraps to 0, and the whole name is compared.
            exported.insert(stem.substr(stem.rfind('_') + 1));
        }
        QCOMPARE(exported, std::set<std::string>(selected.begin(), selected.end()));
    }

    // A row of the data check opens its person alone in the registration window, the cursor
    // on the cell that refused it.
    void aDataCheckRowOpensThePersonAtItsCell() {
        osmir::test::CheckedProgram checked;
        // A person of the root itself is checked with or without subordinates, so this test can
        // leave the 包含下级 box alone.
        const std::string person =
            osmir::OrganisationPersonIds(osmir::dtmSQL(), "001.001", osmir::Subordinates::Excluded)
                .front();
        osmir::test::Plant(osmir::test::kBadBirthDate, person);
        TfrmSysMain window(checked.program.paths, osmir::dtmSQL());
        window.show();

        std::vector<std::string> shownList;
        std::string shownPerson;
        std::string currentCell;
        // Declared outside both visits, since it is filled inside the outer one and checked after
        // both windows have closed.
        osmir::test::ModalVisit registration;
        // Two modal windows are nested: while the data check is open, the inner visit opens the
        // registration window from its first row, reads it and closes it. Only then is the data
        // check itself rejected, which lets the button click at the bottom return.
        const osmir::test::ModalVisit check = osmir::test::WhileModal<TfrmDataCheck>(
            [&](TfrmDataCheck& form) {
                auto* rows = form.findChild<QTableView*>(QStringLiteral("lvResult"));
                registration = osmir::test::WhileModal<TFrmGwyInfo>(
                    [&](TFrmGwyInfo& opened) {
                        const osmir::edit::TSheet& sheet = opened.Form().Sheet();
                        shownList = opened.Form().PersonList();
                        shownPerson = opened.Form().PersonId();
                        // The current cell has to be read while the registration window is open;
                        // its name is reduced to the plain one for the comparison with A0107.
                        currentCell = osmir::edit::TCellIndex::PlainName(
                            sheet.GetCellName(sheet.GetCurrentCol(), sheet.GetCurrentRow()));
                        opened.reject();
                    },
                    [rows] {
                        // The row is made current first, because Return acts on the current row.
                        rows->setCurrentIndex(rows->model()->index(0, 0));
                        QTest::keyClick(rows, Qt::Key_Return);
                    });
                form.reject();
            },
            [&window] { QTest::mouseClick(Child(window, "btnBp4"), Qt::LeftButton); });
        QVERIFY(check.opened);
        QVERIFY(registration.opened);
        // The list holds this person alone, unlike opening from the person list, which passes on
        // everybody listed.
        QCOMPARE(shownList, std::vector<std::string>{person});
        QCOMPARE(shownPerson, person);
        QCOMPARE(currentCell, std::string("A0107"));
    }

    void comesToTheFrontRestoredAsASecondStartAsks_data() {
        QTest::addColumn<Qt::WindowStates>("before");
        QTest::addColumn<Qt::WindowStates>("after");
        QTest::newRow("normal") << Qt::WindowStates(Qt::WindowNoState)
                                << Qt::WindowStates(Qt::WindowNoState);
        QTest::newRow("minimised")
            << Qt::WindowStates(Qt::WindowMinimized) << Qt::WindowStates(Qt::WindowNoState);
        // Only the minimised flag may go: a window that was maximised before it was minimised
        // comes back maximised, not at its normal size.
        QTest::newRow("minimised from maximised")
            << (Qt::WindowMaximized | Qt::WindowMinimized) << Qt::WindowStates(Qt::WindowMaximized);
        QTest::newRow("maximised")
            << Qt::WindowStates(Qt::WindowMaximized) << Qt::WindowStates(Qt::WindowMaximized);
    }

    void comesToTheFrontRestoredAsASecondStartAsks() {
        QFETCH(Qt::WindowStates, before);
        QFETCH(Qt::WindowStates, after);
        RunningProgram program;
        TfrmSysMain window(program.paths, osmir::dtmSQL());
        // Set before show(), so the window first appears in the state under test.
        window.setWindowState(before);
        window.show();
        window.BringToFront();
        // Qt adds WindowActive to the state once the window is activated, which may or may not
        // have happened by now, so that flag is masked out of the comparison.
        QCOMPARE(window.windowState() & ~Qt::WindowActive, after);
        QVERIFY(window.isVisible());
        // The window system activates a window in its own time, so this keeps checking for a while
        // instead of looking once.
        QTRY_VERIFY(window.isActiveWindow());
    }
};

QTEST_MAIN(SysMainWindowTest)
#include "sysmainwindow_test.moc"
