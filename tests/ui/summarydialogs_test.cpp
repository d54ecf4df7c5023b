// The editors of the base record's summaries over real widgets: each dialog opened on a person
// with rows and without, its rules (message and focused box), what saving writes into the sets
// and the base record, what closing leaves, and the four registered under their names. The
// assessment dialog offers the years up to the clock's, keeps the rows of other years and does
// not drop the rows of a person whose summary reads "无".
#include "base/clock.h"
#include "base/ui/prompter.h"
#include "edit/ui/assessmentdialog.h"
#include "edit/ui/partydialog.h"
#include "edit/ui/rewardsdialog.h"
#include "edit/ui/summaryeditors.h"
#include "edit/ui/titledialog.h"
#include "model/ui/buttonedit.h"
#include "support/modalwindow.h"
#include "support/summarydocument.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using osmir::ui::PromptAnswer;
using osmir::ui::Prompter;
using osmir::ui::PromptRecord;
using osmir::ui::TButtonEdit;
using Document = osmir::test::SummaryDocument;

namespace {

// Field values are UTF-8 in std::string. As QString they compare with the Chinese literals, and a
// failed QCOMPARE prints readable text.
QString Qt(const std::string& text) {
    return QString::fromStdString(text);
}

// Searches the whole tree below the form by object name. The type must match too: a button looked
// up as the default TButtonEdit is not found. Throwing ends the test with the missing name instead
// of a null dereference. The form may be const, since findChild hands out a mutable child all the
// same.
template <typename T = TButtonEdit> T& Find(const QWidget& form, const QString& name) {
    T* child = form.findChild<T*>(name);
    if (child == nullptr) {
        throw std::logic_error("no " + name.toStdString());
    }
    return *child;
}

// click() runs the connected slots before it returns, so a test can check the result on the next
// line. On a disabled button it does nothing.
void Click(const QWidget& form, const QString& name) {
    Find<QPushButton>(form, name).click();
}

// The prompts asked so far as "caption: text".
QStringList Asked() {
    QStringList asked;
    for (const PromptRecord& record : Prompter::Asked()) {
        asked << record.caption + QStringLiteral(": ") + record.text;
    }
    return asked;
}

std::string PersonValue(const char* field) {
    return Document::Person(field).GetValue();
}

// The base record's field as the window that opened a dialog has it: accepted.
void SetPerson(const char* field, const char* value) {
    // Accepting matters to the tests that cancel or get refused, because the dialog goes back to
    // the accepted value. Tests that need a pending change call SetValue alone.
    osmir::TFieldInfo& info = Document::Person(field);
    info.SetValue(value);
    info.AcceptValue();
}

// The item checked in a year's group; -1 when none is.
int CheckedItem(const QWidget& form, int year) {
    const auto& group = Find<QGroupBox>(form, QStringLiteral("rzrdgrp_%1").arg(year));
    const QList<QRadioButton*> items = group.findChildren<QRadioButton*>();
    // The position of a button in its group stands for the stored result: item 0 is A6103 "1",
    // item 1 is "2", item 7 is "8". Item 9 is what a year without a row shows.
    for (int item = 0; item < items.size(); ++item) {
        if (items[item]->isChecked()) {
            return item;
        }
    }
    return -1;
}

// Clicks the button as a user would, so the clicked signal is sent as well as the checked state
// changed. The item must exist in the group, as at() does not accept an index out of range.
void Choose(const QWidget& form, int year, int item) {
    Find<QGroupBox>(form, QStringLiteral("rzrdgrp_%1").arg(year))
        .findChildren<QRadioButton*>()
        .at(item)
        ->click();
}

// Drives the real dialogs against a document built anew for each test. A test first puts rows and
// base record values into the document, then calls Prepare, which loads them into the widgets,
// then works the widgets by object name. The results are read back from three places: the sets,
// the base record and the recorded prompts.
class SummaryDialogsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Document> document_;

private slots:
    void init() {
        // The list of assessment years ends with this date's year, so the expected counts and
        // positions hold only with the clock fixed. It has to be set before a dialog is prepared.
        osmir::Clock::SetFixedToday(osmir::CivilDate{2026, 12, 21});
        Prompter::StartScript();
        // The tests reach the data through static functions of Document, but this object has to
        // live while they do. A new one for each test keeps rows from leaking into the next.
        document_ = std::make_unique<Document>();
    }
    void cleanup() {
        // Undoes init in reverse, so the document goes while the script and the fixed date still
        // hold. Passing nullopt clears the date, which would otherwise outlast the test.
        document_.reset();
        Prompter::StopScript();
        osmir::Clock::SetFixedToday(std::nullopt);
    }

    // The assessment dialog.

    void assessmentYearsRunToTheClocksYearInRowsOfSix() {
        osmir::ui::TfrmKHJG form;
        form.Prepare();
        const auto groups = form.findChildren<QGroupBox*>();
        // 2006 to 2026, both included, makes 21 groups.
        QCOMPARE(groups.size(), 21);
        QCOMPARE(groups.front()->objectName(), QStringLiteral("rzrdgrp_2006"));
        QCOMPARE(groups.back()->objectName(), QStringLiteral("rzrdgrp_2026"));
        QCOMPARE(groups.back()->title(), QStringLiteral("2026年"));
        const auto& box = Find<QScrollArea>(form, QStringLiteral("RzScrollBox1"));
        auto* grid = qobject_cast<QGridLayout*>(box.widget()->layout());
        QVERIFY(grid != nullptr);
        // 21 groups in rows of six fill three rows with 18 and leave three for a fourth.
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(grid->columnCount(), 6);
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        grid->getItemPosition(grid->indexOf(groups.back()), &row, &column, &rowSpan, &columnSpan);
        // The last group has index 20: 20 / 6 gives row 3, and 20 % 6 gives column 2, both counted
        // from zero.
        QCOMPARE(row, 3);
        QCOMPARE(column, 2);
        for (QGroupBox* group : groups) {
            // The groups must be inside the content widget of the scroll area, otherwise they
            // would not scroll with it.
            QVERIFY(box.widget()->isAncestorOf(group));
            // The year is taken from the title, "2026年" giving 2026. With no rows stored, each
            // group must stand on item 9.
            QCOMPARE(CheckedItem(form, group->title().left(4).toInt()), 9);
        }
    }

    void assessmentOpensOnTheStoredResults() {
        Document::AddRow("A61", {{"A6101", "2021"}, {"A6103", "1"}});
        Document::AddRow("A61", {{"A6101", "2024"}, {"A6103", "8"}});
        osmir::ui::TfrmKHJG form;
        form.Prepare();
        // Result "1" checks item 0 and "8" checks item 7, one less than the code. 2022 has no row
        // and falls to item 9.
        QCOMPARE(CheckedItem(form, 2021), 0);
        QCOMPARE(CheckedItem(form, 2024), 7);
        QCOMPARE(CheckedItem(form, 2022), 9);
    }

    void assessmentSaveWritesTheRowsAndTheSummary() {
        // 2003 lies before the first year offered, so the dialog has no group for it. Its row must
        // still be there after saving.
        Document::AddRow("A61", {{"A6101", "2003"}, {"A6103", "3"}});
        Document::AddRow("A61", {{"A6101", "2019"}, {"A6103", "1"}});
        osmir::ui::TfrmKHJG form;
        form.Prepare();
        Choose(form, 2021, 0);
        Choose(form, 2022, 1);
        Choose(form, 2023, 0);
        // 2019 already has a row with "1". Item 2 must turn it into "3" in place, without adding a
        // second row for the year.
        Choose(form, 2019, 2);
        Click(form, QStringLiteral("rzbtn1"));
        // The new years are stored behind the old ones in rising order. Years left on item 9 get
        // no row.
        QCOMPARE(Document::Column("A61", "A6101"),
                 (std::vector<std::string>{"2003", "2019", "2021", "2022", "2023"}));
        QCOMPARE(Document::Column("A61", "A6103"),
                 (std::vector<std::string>{"3", "3", "1", "2", "1"}));
        // The summary names the last three assessed years only: 2019 and 2003 have rows but do not
        // appear in it.
        QCOMPARE(Qt(PersonValue("NDKHJG")),
                 QStringLiteral("2021年考核优秀；2022年考核称职；2023年考核优秀"));
        QVERIFY(Prompter::Asked().empty());
    }

    // The summary and the rows disagree here. The rows win: opening shows the result of 2020, and
    // saving keeps the row and builds the summary from it again.
    void assessmentOfNoneKeepsTheRowsThroughOpenAndSave() {
        SetPerson("NDKHJG", "无");
        Document::AddRow("A61", {{"A6101", "2020"}, {"A6103", "2"}});
        osmir::ui::TfrmKHJG form;
        form.Prepare();
        QCOMPARE(CheckedItem(form, 2020), 1);
        Click(form, QStringLiteral("rzbtn1"));
        QCOMPARE(Document::Column("A61", "A6101"), (std::vector<std::string>{"2020"}));
        QCOMPARE(Document::Column("A61", "A6103"), (std::vector<std::string>{"2"}));
        QCOMPARE(Qt(PersonValue("NDKHJG")), QStringLiteral("2020年考核称职"));
    }

    void assessmentOfNoYearSavesNone() {
        osmir::ui::TfrmKHJG form;
        form.Prepare();
        Click(form, QStringLiteral("rzbtn1"));
        // With each year left on item 9 there is nothing to store, and the summary becomes "无"
        // instead of staying empty.
        QCOMPARE(Document::Set("A61").RowCount(), 0);
        QCOMPARE(Qt(PersonValue("NDKHJG")), QStringLiteral("无"));
    }

    void assessmentCloseWritesNothing() {
        SetPerson("NDKHJG", "2021年考核优秀");
        Document::AddRow("A61", {{"A6101", "2021"}, {"A6103", "1"}});
        osmir::ui::TfrmKHJG form;
        form.Prepare();
        // The form must be shown first, since isVisible() is false for a form that never was and
        // the check after closing would prove nothing.
        form.show();
        // The choice lives in the widgets until it is saved. Closing must leave the 2021 row as
        // the only one and must not ask about the change.
        Choose(form, 2022, 0);
        Click(form, QStringLiteral("rzbtn2"));
        QVERIFY(!form.isVisible());
        QCOMPARE(Document::Column("A61", "A6101"), (std::vector<std::string>{"2021"}));
        QCOMPARE(Qt(PersonValue("NDKHJG")), QStringLiteral("2021年考核优秀"));
        QVERIFY(Prompter::Asked().empty());
    }

    // The party dialog.

    void partyOpensOnTheFields() {
        SetPerson("A0141A", "01");
        SetPerson("A0144", "19780701");
        SetPerson("A0141B", "05");
        osmir::ui::TfrmRdsj form;
        form.Prepare(Document::Person("RDSJ"));
        // The fields hold codes and the boxes show their names: "01" appears as 中共党员 and "05" as
        // 中国民主同盟. The date is shown as stored.
        QCOMPARE(Find(form, QStringLiteral("btn_A0141A")).text(), QStringLiteral("中共党员"));
        QCOMPARE(Find(form, QStringLiteral("btn_A0141B")).text(), QStringLiteral("中国民主同盟"));
        QCOMPARE(Find(form, QStringLiteral("btn_A0144")).text(), QStringLiteral("19780701"));
        QVERIFY(Find(form, QStringLiteral("btn_A0144")).isEnabled());
        // The party box takes no typed text, so its value has to come through the field, which is
        // why the tests set the field and not the box.
        QVERIFY(Find(form, QStringLiteral("btn_A0141A")).isReadOnly());
    }

    void partyOfNoFirstPartyHasNoDate_data() {
        QTest::addColumn<QString>("first");
        QTest::newRow("the masses") << "13";
        QTest::newRow("no party") << "";
    }
    void partyOfNoFirstPartyHasNoDate() {
        QFETCH(QString, first);
        // The byte array is a temporary that lives until the whole statement ends, so the pointer
        // stays valid throughout the call.
        SetPerson("A0141A", first.toLatin1().constData());
        SetPerson("A0144", "19780701");
        osmir::ui::TfrmRdsj form;
        form.Prepare(Document::Person("RDSJ"));
        // A date of joining needs a first party. With "13" or with none, the box must be disabled
        // and shown empty, even though the field came in with 19780701.
        QVERIFY(!Find(form, QStringLiteral("btn_A0144")).isEnabled());
        QCOMPARE(Find(form, QStringLiteral("btn_A0144")).text(), QString());
    }

    void partyRefusesTheCommunistPartyAfterTheFirst() {
        // "02" is one of the two codes allowed only in the first place. The document already
        // carries it as the third party, so the refusal comes from Prepare, before anything is
        // clicked.
        SetPerson("A0141C", "02");
        osmir::ui::TfrmRdsj form;
        form.Prepare(Document::Person("RDSJ"));
        QCOMPARE(Asked(),
                 QStringList{QStringLiteral("提示: 中共党员和预备党员只能填写在第一党派！")});
        QCOMPARE(Find(form, QStringLiteral("btn_A0141C")).text(), QString());
        // The form is not shown, so no widget has the real keyboard focus. focusWidget() still
        // tells which child was last given the focus within the form.
        QCOMPARE(form.focusWidget(), &Find(form, QStringLiteral("btn_A0141C")));
    }

    // Each row breaks one rule. "focus" is the box the dialog must point to, and "shownAfter" is
    // what that box must show once the message has been given.
    void partyRules_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("third");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("shownAfter");
        // The date may be empty for other first parties, as the "05" rows here show, but not for
        // "01" or "02".
        QTest::newRow("no date") << "01"
                                 << ""
                                 << ""
                                 << ""
                                 << "如果第一党派为中共党员、预备党员则入党时间不能为空！"
                                 << "btn_A0144"
                                 << "";
        // Six digits are an accepted length, but 13 is not a month. The bad text stays in the box
        // so that the user can correct it.
        QTest::newRow("bad date")
            << "02"
            << "197813"
            << ""
            << ""
            << "“参加时间”日期格式不正确，只能输入6位或者8位有效日期，如：197812或者19781112"
            << "btn_A0144"
            << "197813";
        // Of two equal parties the later one is refused. Its box goes back to the accepted 群众,
        // while the first party keeps its new value.
        QTest::newRow("first and second") << "05"
                                          << ""
                                          << "05"
                                          << ""
                                          << "第一党派和第二党派不能为相同的名称！"
                                          << "btn_A0141B"
                                          << "群众";
        QTest::newRow("first and third") << "10"
                                         << ""
                                         << ""
                                         << "10"
                                         << "第一党派和第三党派不能为相同的名称！"
                                         << "btn_A0141C"
                                         << "群众";
        // The first party is empty here, which shows that the second and third are compared with
        // each other whatever the first one is.
        QTest::newRow("second and third") << ""
                                          << ""
                                          << "05"
                                          << "05"
                                          << "第二党派和第三党派不能为相同的名称！"
                                          << "btn_A0141C"
                                          << "群众";
    }
    void partyRules() {
        QFETCH(QString, first);
        QFETCH(QString, date);
        QFETCH(QString, second);
        QFETCH(QString, third);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QString, shownAfter);
        // The accepted parties are 群众 (13); the picker has changed them since.
        for (const char* field : {"A0141A", "A0141B", "A0141C"}) {
            SetPerson(field, "13");
        }
        // Setting without accepting leaves "13" as the value to go back to. That is where the 群众
        // expected in a refused box comes from.
        Document::Person("A0141A").SetValue(first.toStdString());
        Document::Person("A0141B").SetValue(second.toStdString());
        Document::Person("A0141C").SetValue(third.toStdString());
        SetPerson("RDSJ", "（群众）");
        osmir::ui::TfrmRdsj form;
        form.Prepare(Document::Person("RDSJ"));
        // The date is typed after Prepare, because opening the dialog fills this box and would
        // overwrite it.
        Find(form, QStringLiteral("btn_A0144")).setText(date);
        Click(form, QStringLiteral("btnOK"));
        QCOMPARE(Asked(), QStringList{QStringLiteral("提示: ") + message});
        QCOMPARE(form.focusWidget(), &Find(form, focus));
        QCOMPARE(Find(form, focus).text(), shownAfter);
        // A refused save must neither confirm the dialog nor touch the summary that was there
        // before.
        QVERIFY(!form.Confirmed());
        QCOMPARE(Qt(PersonValue("RDSJ")), QStringLiteral("（群众）"));
    }

    void partySave_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("text");
        // With a date and first party "01" the summary is the year and month of joining: 19780701
        // gives 1978.07, and the day is dropped.
        QTest::newRow("member") << "01"
                                << "19780701"
                                << ""
                                << "1978.07";
        // Without a date the summary lists the parties in brackets, separated by 、. An empty date
        // is accepted here, since the first party is "05".
        QTest::newRow("two parties") << "05"
                                     << ""
                                     << "10"
                                     << "（中国民主同盟、九三）";
        // Empty parties do not count as equal to each other, so this is saved without a message.
        // The summary keeps its brackets around nothing.
        QTest::newRow("none") << ""
                              << ""
                              << ""
                              << "（）";
    }
    void partySave() {
        QFETCH(QString, first);
        QFETCH(QString, date);
        QFETCH(QString, second);
        QFETCH(QString, text);
        SetPerson("A0141A", first.toLatin1().constData());
        SetPerson("A0141B", second.toLatin1().constData());
        osmir::ui::TfrmRdsj form;
        form.Prepare(Document::Person("RDSJ"));
        Find(form, QStringLiteral("btn_A0144")).setText(date);
        Click(form, QStringLiteral("btnOK"));
        QVERIFY(Prompter::Asked().empty());
        QVERIFY(form.Confirmed());
        QCOMPARE(Qt(PersonValue("RDSJ")), text);
        // The date typed into the box must reach its own field too, not just the summary.
        QCOMPARE(Qt(PersonValue("A0144")), date);
    }

    void partyCloseRevertsTheFields() {
        SetPerson("A0141A", "01");
        SetPerson("A0144", "19780701");
        SetPerson("RDSJ", "1978.07");
        osmir::ui::TfrmRdsj form;
        form.Prepare(Document::Person("RDSJ"));
        // What the picker does: the field at once, then its box.
        Document::Person("A0141A").SetValue("13");
        // Showing the changed code makes the dialog react as to a pick: first party "13" takes no
        // date, so the date box is disabled.
        Document::Person("A0141A").ShowInControl();
        QVERIFY(!Find(form, QStringLiteral("btn_A0144")).isEnabled());
        Click(form, QStringLiteral("btnCancel"));
        QVERIFY(!form.Confirmed());
        QCOMPARE(Qt(PersonValue("A0141A")), QStringLiteral("01"));
        // The date must come back as well, although the changed party had switched its box off
        // before the cancel.
        QCOMPARE(Qt(PersonValue("A0144")), QStringLiteral("19780701"));
        QCOMPARE(Qt(PersonValue("RDSJ")), QStringLiteral("1978.07"));
    }

    // The title dialog.

    void titleOpensOnTheQualifications() {
        Document::AddRow("A06", {{"A0601", "1"}, {"A0602", "工程师"}, {"A0604", "20100101"}});
        Document::AddRow("A06", {{"A0601", "2"}, {"A0602", "高级工程师"}, {"A0604", "20200101"}});
        osmir::ui::TfrmMajor form;
        form.Prepare();
        const auto& list = Find<QTableWidget>(form, QStringLiteral("rzstrngrd1"));
        QCOMPARE(list.rowCount(), 2);
        // Row 1 is the second qualification and column 1 holds its name, A0602.
        QCOMPARE(list.item(1, 1)->text(), QStringLiteral("高级工程师"));
        QCOMPARE(list.horizontalHeaderItem(4)->text(), QStringLiteral("评委会或考试名称"));
        // The first row is the current one on opening, so the boxes show its values and not those
        // of the later qualification.
        QCOMPARE(Find(form, QStringLiteral("btn_A0601")).text(), QStringLiteral("工程师"));
        QCOMPARE(Find(form, QStringLiteral("btn_A0604")).text(), QStringLiteral("20100101"));
        form.Finish();
        // Finish writes the title into the base record. Here it takes the qualification of 2020,
        // although the boxes still show the first one.
        QCOMPARE(Qt(PersonValue("A0196")), QStringLiteral("高级工程师"));
    }

    void titleOfNoQualificationOpensOnANewOne() {
        osmir::ui::TfrmMajor form;
        form.Prepare();
        // The set is empty, yet the list shows one row: the dialog starts a new qualification by
        // itself.
        QCOMPARE(Find<QTableWidget>(form, QStringLiteral("rzstrngrd1")).rowCount(), 1);
        // The row begun on opening is not saved yet, so a second one must be refused.
        Click(form, QStringLiteral("btnAdd"));
        QCOMPARE(Asked(), QStringList{QStringLiteral("提示: 请先保存，再新增！")});
        form.Finish();
        // Finish drops the row that was never saved, which leaves the set as empty as it was
        // before.
        QCOMPARE(Document::Set("A06").RowCount(), 0);
    }

    // Both date rows carry a valid code, so the check of the date is reached. The first row fails
    // on the code already.
    void titleRules_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("obtained");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no qualification") << ""
                                          << ""
                                          << "专业技术资格不能为空！"
                                          << "btn_A0601";
        // 20991231 is a real calendar date. It is refused because it lies after today.
        QTest::newRow("future date") << "1"
                                     << "20991231"
                                     << "获得资格日期输入不正确！"
                                     << "btn_A0604";
        // Eight digits, but month 13 does not exist. The message is the same as for a date in the
        // future.
        QTest::newRow("bad date") << "1"
                                  << "20081301"
                                  << "获得资格日期输入不正确！"
                                  << "btn_A0604";
    }
    void titleRules() {
        QFETCH(QString, code);
        QFETCH(QString, obtained);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        osmir::ui::TfrmMajor form;
        form.Prepare();
        // The field belongs to the row that Prepare has just begun, so it can be filled only after
        // that call. Setting the field and then showing it stands in for the picker.
        osmir::TFieldInfo& qualification = Document::Set("A06").FieldByName("A0601");
        qualification.SetValue(code.toStdString());
        qualification.ShowInControl();
        Find(form, QStringLiteral("btn_A0604")).setText(obtained);
        Click(form, QStringLiteral("btnSave"));
        // This dialog puts its rule messages under the caption 错误提示, where the party and rewards
        // dialogs use 提示.
        QCOMPARE(Asked(), QStringList{QStringLiteral("错误提示: ") + message});
        QCOMPARE(form.focusWidget(), &Find(form, focus));
        // After a refused save the row still counts as unsaved, so Finish must remove it.
        form.Finish();
        QCOMPARE(Document::Set("A06").RowCount(), 0);
    }

    void titleSaveWritesTheRowAndTheTitle() {
        Document::AddRow("A06", {{"A0601", "1"}, {"A0602", "工程师"}, {"A0604", "20100101"}});
        osmir::ui::TfrmMajor form;
        form.Prepare();
        // Adding is allowed here because the current row comes from the document and is already
        // saved. The new row appears in the list at once and the boxes are emptied for it.
        Click(form, QStringLiteral("btnAdd"));
        QCOMPARE(Find<QTableWidget>(form, QStringLiteral("rzstrngrd1")).rowCount(), 2);
        QCOMPARE(Find(form, QStringLiteral("btn_A0602")).text(), QString());
        osmir::TFieldInfo& qualification = Document::Set("A06").FieldByName("A0601");
        qualification.SetValue("2");
        qualification.ShowInControl();
        // The name follows the picked qualification.
        QCOMPARE(Find(form, QStringLiteral("btn_A0602")).text(), QStringLiteral("高级工程师"));
        Find(form, QStringLiteral("btn_A0604")).setText(QStringLiteral("20200101"));
        Click(form, QStringLiteral("btnSave"));
        QVERIFY(Prompter::Asked().empty());
        // Saving must refresh the list as well: column 2 of the new row shows the date just typed.
        QCOMPARE(Find<QTableWidget>(form, QStringLiteral("rzstrngrd1")).item(1, 2)->text(),
                 QStringLiteral("20200101"));
        form.Finish();
        QCOMPARE(Document::Column("A06", "A0602"),
                 (std::vector<std::string>{"工程师", "高级工程师"}));
        // The title now follows the newly saved qualification. It was not set before, so it can
        // come only from Finish.
        QCOMPARE(Qt(PersonValue("A0196")), QStringLiteral("高级工程师"));
    }

    void titleCloseDropsWhatWasNotSaved() {
        SetPerson("A0196", "工程师");
        Document::AddRow("A06", {{"A0601", "1"}, {"A0602", "工程师"}, {"A0604", "20100101"}});
        osmir::ui::TfrmMajor form;
        form.Prepare();
        form.show();
        Click(form, QStringLiteral("btnAdd"));
        // The name is typed but not saved. It must get lost on closing, together with the row it
        // belongs to.
        Find(form, QStringLiteral("btn_A0602")).setText(QStringLiteral("高级工程师"));
        Click(form, QStringLiteral("btnClose"));
        QVERIFY(!form.isVisible());
        // Closing only hides the window. The unsaved row and the title are settled in Finish, so
        // the document is checked after it.
        form.Finish();
        QVERIFY(Prompter::Asked().empty());
        QCOMPARE(Document::Column("A06", "A0602"), (std::vector<std::string>{"工程师"}));
        QCOMPARE(Qt(PersonValue("A0196")), QStringLiteral("工程师"));
    }

    void titleDeleteRemovesTheRow() {
        Document::AddRow("A06", {{"A0601", "1"}, {"A0602", "工程师"}, {"A0604", "20100101"}});
        Document::AddRow("A06", {{"A0601", "2"}, {"A0602", "高级工程师"}, {"A0604", "20200101"}});
        osmir::ui::TfrmMajor form;
        form.Prepare();
        // Deleting works on the current row of the list, and on opening that is the first one. The
        // second has to be made current explicitly.
        Find<QTableWidget>(form, QStringLiteral("rzstrngrd1")).setCurrentCell(1, 0);
        Click(form, QStringLiteral("btnDelete"));
        form.Finish();
        QCOMPARE(Document::Column("A06", "A0602"), (std::vector<std::string>{"工程师"}));
        // With the higher qualification gone, the title must be worked out again from the one that
        // remains.
        QCOMPARE(Qt(PersonValue("A0196")), QStringLiteral("工程师"));
    }

    // The rewards dialog.

    void rewardsOpensOnTheEntries() {
        SetPerson("JCQK", "旧描述");
        Document::AddRow("A14Z3", {{"A14Z304B", "0102"},
                                   {"A14Z304A", "记三等功"},
                                   {"A14Z311A", "某局"},
                                   {"A14Z307", "20080808"}});
        osmir::ui::TfrmJCQK form;
        form.Prepare(Document::Person("JCQK"));
        QCOMPARE(Find<QLabel>(form, QStringLiteral("lblName")).text(), QStringLiteral("张三"));
        QCOMPARE(Find<QPlainTextEdit>(form, QStringLiteral("RzMemo1")).toPlainText(),
                 QStringLiteral("旧描述"));
        const auto& list = Find<QTreeWidget>(form, QStringLiteral("RzListView1"));
        QCOMPARE(list.topLevelItemCount(), 1);
        QCOMPARE(list.topLevelItem(0)->text(0), QStringLiteral("记三等功"));
        // Column 6 shows the approval date, A14Z307, in its stored form.
        QCOMPARE(list.topLevelItem(0)->text(6), QStringLiteral("20080808"));
        // Selecting the entry is what fills the boxes below the list, so it must come before they
        // are checked.
        list.topLevelItem(0)->setSelected(true);
        QCOMPARE(Find(form, QStringLiteral("rzjg")).text(), QStringLiteral("某局"));
        QVERIFY(Find(form, QStringLiteral("rzdm")).isReadOnly());
    }

    void rewardsOfNoEntryRefusesToDeleteOrAppend() {
        osmir::ui::TfrmJCQK form;
        form.Prepare(Document::Person("JCQK"));
        QCOMPARE(Find<QTreeWidget>(form, QStringLiteral("RzListView1")).topLevelItemCount(), 0);
        Click(form, QStringLiteral("rzdel"));
        Click(form, QStringLiteral("RzButton4"));
        // Each of the two buttons needs an entry and gives its own message, 请选择数据 for deleting and
        // 请选择一条数据 for appending. The order of the clicks is the order of the prompts.
        QCOMPARE(Asked(), (QStringList{QStringLiteral("提示: 请选择数据！"),
                                       QStringLiteral("提示: 请选择一条数据！")}));
    }

    void rewardsNameTakesDigitsOnly() {
        osmir::ui::TfrmJCQK form;
        form.Prepare(Document::Person("JCQK"));
        // keyClicks sends key presses, which pass through the filter of the box: "ab1" leaves "1".
        // Text set by the program, such as a picked name, does not go that way and may hold other
        // characters.
        QTest::keyClicks(&Find(form, QStringLiteral("rzmc")), QStringLiteral("ab1"));
        QCOMPARE(Find(form, QStringLiteral("rzmc")).text(), QStringLiteral("1"));
        // The date box drops the stray "x", so the typed text ends up as a plain eight-digit date.
        QTest::keyClicks(&Find(form, QStringLiteral("rzks")), QStringLiteral("2008x0808"));
        QCOMPARE(Find(form, QStringLiteral("rzks")).text(), QStringLiteral("20080808"));
    }

    // Each row breaks one rule, checked in the boxes by name: "focus" is the box the dialog must
    // point to. "selected" tells whether its text must also be marked, ready to be overtyped.
    void rewardsRules_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("approved");
        QTest::addColumn<QString>("revoked");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("selected");
        // "selected" is true here, but the box is empty and has no text to mark. The check below
        // allows for that.
        QTest::newRow("no name") << "记三等功"
                                 << ""
                                 << ""
                                 << ""
                                 << "奖惩名称不能为空！"
                                 << "rzmc" << true;
        QTest::newRow("no code") << ""
                                 << "1"
                                 << ""
                                 << ""
                                 << "奖惩名称代码不能为空！"
                                 << "rzdm" << false;
        // Five digits fit neither accepted form, year and month or a full date.
        QTest::newRow("bad approval") << "记三等功"
                                      << "记三等功"
                                      << "20081"
                                      << ""
                                      << "批准日期格式不正确，正确格式为:200808 或 20080804 "
                                      << "rzks" << true;
        // The length is right, but month 13 and day 99 are not. The approval date is empty and
        // raises no complaint.
        QTest::newRow("bad revocation") << "记三等功"
                                        << "记三等功"
                                        << ""
                                        << "20081399"
                                        << "撤销日期格式不正确，正确格式为:200808 或 20080804 "
                                        << "rzcx" << true;
        // The two dates differ in precision: 200808 names just a month, and 31 July 2008 still
        // lies before it.
        QTest::newRow("revoked before") << "记三等功"
                                        << "记三等功"
                                        << "200808"
                                        << "20080731"
                                        << "撤销日期不能早于批准日期"
                                        << "rzcx" << true;
    }
    void rewardsRules() {
        QFETCH(QString, item);
        QFETCH(QString, name);
        QFETCH(QString, approved);
        QFETCH(QString, revoked);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(bool, selected);
        osmir::ui::TfrmJCQK form;
        form.Prepare(Document::Person("JCQK"));
        // Setting the text directly skips the picker and the key filter, so a row can bring about
        // combinations that typing could not.
        Find(form, QStringLiteral("rzdm")).setText(item);
        Find(form, QStringLiteral("rzmc")).setText(name);
        Find(form, QStringLiteral("rzks")).setText(approved);
        Find(form, QStringLiteral("rzcx")).setText(revoked);
        Click(form, QStringLiteral("rzsave"));
        QCOMPARE(Asked(), QStringList{QStringLiteral("提示: ") + message});
        QCOMPARE(form.focusWidget(), &Find(form, focus));
        // An empty box reports no selected text even after everything in it was marked, so marked
        // text is expected only where the box has some.
        QCOMPARE(Find(form, focus).hasSelectedText(),
                 selected && !Find(form, focus).text().isEmpty());
        // A refused entry must not leave a row in the set.
        QCOMPARE(Document::Set("A14Z3").RowCount(), 0);
    }

    void rewardsSaveWritesTheRowAndTheDescription() {
        osmir::ui::TfrmJCQK form;
        // Stands in for the picker window. It answers for the table JCDM alone, so a request for
        // another table counts as nothing picked and the test fails on the empty name.
        form.SetCodePicker([](std::string_view table, std::string_view) {
            return table == "JCDM" ? std::optional<osmir::TCodePick>({"0102", "记三等功"})
                                   : std::nullopt;
        });
        form.Prepare(Document::Person("JCQK"));
        // The pick carries a code and a name. The name goes into rzmc without being typed, so its
        // digits-only filter does not get in the way.
        Find(form, QStringLiteral("rzdm")).Button()->click();
        QCOMPARE(Find(form, QStringLiteral("rzmc")).text(), QStringLiteral("记三等功"));
        Find(form, QStringLiteral("rzjg")).setText(QStringLiteral("某局"));
        Find(form, QStringLiteral("rzks")).setText(QStringLiteral("20080808"));
        Find(form, QStringLiteral("rzcx")).setText(QStringLiteral("20090101"));
        Click(form, QStringLiteral("rzsave"));
        // One entry is spread over several fields: the code in A14Z304B, the name in A14Z304A and
        // the date of revocation in A14Z324.
        QCOMPARE(Document::Column("A14Z3", "A14Z304B"), (std::vector<std::string>{"0102"}));
        QCOMPARE(Document::Column("A14Z3", "A14Z304A"), (std::vector<std::string>{"记三等功"}));
        QCOMPARE(Document::Column("A14Z3", "A14Z324"), (std::vector<std::string>{"20090101"}));
        QCOMPARE(Find<QTreeWidget>(form, QStringLiteral("RzListView1")).topLevelItemCount(), 1);

        // The answer has to be queued before the click, because the question is asked and answered
        // while click() is still running.
        Prompter::AddAnswer(PromptAnswer::Yes());
        Click(form, QStringLiteral("RzButton3"));
        // The sentence is built from the entry: 20080808 is written 2008年8月8日, without leading
        // zeros, and the revocation is added because the entry has one.
        QCOMPARE(Qt(PersonValue("JCQK")),
                 QStringLiteral("2008年8月8日经某局批准，记三等功，于2009年1月1日撤销。"));
        // Appends the sentence of the current entry to the text. The closing 。 of the old text
        // turns into ；, and the same entry may be added twice. No entry is selected by the test,
        // so saving must have left the new one current.
        Click(form, QStringLiteral("RzButton4"));
        QCOMPARE(Qt(PersonValue("JCQK")),
                 QStringLiteral("2008年8月8日经某局批准，记三等功，于2009年1月1日撤销；"
                                "2008年8月8日经某局批准，记三等功，于2009年1月1日撤销。"));
        QCOMPARE(Prompter::Asked().back().kind, PromptRecord::Kind::Question);
    }

    // No description is set, so closing writes one from the entries without asking. The sentences
    // follow the order of the rows, 2010 before 2008, and not the dates. The wording depends on
    // the entry: 警告 becomes 受警告处分, while 记三等功 stands as it is.
    void rewardsClosingWithAnEmptyDescriptionFillsIt() {
        Document::AddRow("A14Z3", {{"A14Z304B", "020101"},
                                   {"A14Z304A", "警告"},
                                   {"A14Z307", "20100305"},
                                   {"A14Z311A", "某局"}});
        Document::AddRow("A14Z3", {{"A14Z304B", "0102"},
                                   {"A14Z304A", "记三等功"},
                                   {"A14Z307", "20080808"},
                                   {"A14Z311A", "某局"}});
        osmir::ui::TfrmJCQK form;
        form.Prepare(Document::Person("JCQK"));
        // Shown first so that the check for a closed window means something.
        form.show();
        Click(form, QStringLiteral("rzbtnCancel"));
        QVERIFY(!form.isVisible());
        QVERIFY(Prompter::Asked().empty());
        QCOMPARE(Qt(PersonValue("JCQK")), QStringLiteral("2010年3月5日经某局批准，受警告处分；"
                                                         "2008年8月8日经某局批准，记三等功。"));
    }

    void rewardsCloseWithoutSavingWritesNothing() {
        SetPerson("JCQK", "旧描述");
        Document::AddRow("A14Z3", {{"A14Z304B", "0102"}, {"A14Z304A", "记三等功"}});
        osmir::ui::TfrmJCQK form;
        // Answers each request with a code other than the stored "0102", so the pick is a real
        // change to the entry.
        form.SetCodePicker([](std::string_view, std::string_view) {
            return std::optional<osmir::TCodePick>({"020101", "警告"});
        });
        form.Prepare(Document::Person("JCQK"));
        form.show();
        // The entry is selected before the pick, so the change concerns an existing row and not a
        // new one.
        Find<QTreeWidget>(form, QStringLiteral("RzListView1")).topLevelItem(0)->setSelected(true);
        Find(form, QStringLiteral("rzdm")).Button()->click();
        // Closing with a changed entry asks whether to save. "No" is queued for it and must close
        // the window all the same.
        Prompter::AddAnswer(PromptAnswer::No());
        Click(form, QStringLiteral("rzbtnCancel"));
        QVERIFY(!form.isVisible());
        QCOMPARE(Asked(), QStringList{QStringLiteral("提示: 数据已经改变，是否保存？")});
        // Both the row and the description must be as before: the pick had changed only the boxes.
        QCOMPARE(Document::Column("A14Z3", "A14Z304B"), (std::vector<std::string>{"0102"}));
        QCOMPARE(Qt(PersonValue("JCQK")), QStringLiteral("旧描述"));
    }

    // The registry.

    void theFourAreRegisteredUnderTheirNames() {
        osmir::TFactory& factory = osmir::EditorFactory();
        osmir::ui::RegisterSummaryFieldEditors(factory);
        // The names differ in case, TFm in two and Tfm in the other two. Each is paired with the
        // caption and the class object it must lead to.
        const struct {
            const char* name;
            const char* caption;
            const osmir::TEditorClass* editorClass;
        } cases[] = {
            {"TfmJCQK", "奖惩情况", &osmir::EditorClassOf<osmir::ui::TfmJCQK>()},
            {"TfmKHJG", "考核结果", &osmir::EditorClassOf<osmir::ui::TfmKHJG>()},
            {"TFmRdsj", "入党时间", &osmir::EditorClassOf<osmir::ui::TFmRdsj>()},
            {"TFmMajor", "专业技术职务", &osmir::EditorClassOf<osmir::ui::TFmMajor>()},
        };
        for (const auto& c : cases) {
            // The name is looked up in lower case, so the lookup must ignore case. Classes are
            // compared by address, which means the factory has to hand out the very same class
            // object.
            QCOMPARE(factory.FindEditor(QString::fromUtf8(c.name).toLower().toStdString()),
                     c.editorClass);
            const auto entry =
                std::find_if(factory.Entries().begin(), factory.Entries().end(),
                             [&c](const auto& e) { return e.Class == c.editorClass; });
            // Must be checked before the entry is read, as the end iterator points to no entry.
            QVERIFY(entry != factory.Entries().end());
            QCOMPARE(Qt(entry->Caption), QString::fromUtf8(c.caption));
        }
    }

    void theFieldsEditorOpensTheDialog() {
        osmir::ui::RegisterSummaryFieldEditors(osmir::EditorFactory());
        osmir::TFieldInfo& summary = Document::Person("NDKHJG");
        bool found = false;
        // The editor runs its dialog modally and does not return until it is closed. The form is
        // therefore driven by the first function while the second one, which opens it, is still
        // waiting.
        const osmir::test::ModalVisit visit = osmir::test::WhileModal<osmir::ui::TfrmKHJG>(
            [](osmir::ui::TfrmKHJG& form) {
                Choose(form, 2026, 0);
                Click(form, QStringLiteral("rzbtn1"));
            },
            [&] {
                // The editor class comes from the field itself, so this also checks that the
                // field's definition leads to the registered editor.
                found = osmir::RunFieldEditor(osmir::EditorFactory(), summary.GetEditorClass(),
                                              summary);
            });
        QVERIFY(found);
        QVERIFY(visit.opened);
        // Saving must have closed the dialog by itself.
        QVERIFY(!visit.leftOpen);
        // 2026 is the last year offered under the fixed date. Its item 0 gives 优秀, and the text
        // must have arrived in the field that the editor was started on.
        QCOMPARE(Qt(summary.GetValue()), QStringLiteral("2026年考核优秀"));
    }
};

} // namespace

// Defines main, so it stands outside the unnamed namespace. The moc output follows in the same
// source file, the only one where the class can be named.
QTEST_MAIN(SummaryDialogsTest)
#include "summarydialogs_test.moc"
