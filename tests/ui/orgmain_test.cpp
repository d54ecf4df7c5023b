// The organisation editor on a program folder of its own: the first organisation of an empty
// database, adding, the refusals of a save as the user meets them, the actual counts, deleting,
// the question before a modified record is left, cancelling, the search, organisation packages
// out and back in, the Alt keys, and the other trees following a save.
#include "org/ui/orgmain.h"

#include "base/ui/prompter.h"
#include "datamodule/dtmsql.h"
#include "model/currentpsnstru.h"
#include "model/nodeinfos.h"
#include "model/opencode.h"
#include "model/psnstru.h"
#include "model/ui/buttonedit.h"
#include "model/ui/treeframe.h"
#include "shell/ui/personarea.h"
#include "support/runningprogram.h"
#include "support/scratchdatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using osmir::test::InsertRow;
using osmir::test::RunningProgram;
using osmir::test::TRowValues;
using osmir::ui::PromptAnswer;
using osmir::ui::Prompter;
using osmir::ui::PromptRecord;
using osmir::ui::TButtonEdit;
using osmir::ui::TframeTree;
using osmir::ui::TfrmOrgMain;

namespace {

// One B01 row. The type is the radio group's item plus one: "1" for item 0, a unit, and "2" for
// item 1, an internal body.
struct OrgRow {
    std::string code;
    std::string name;
    std::string type = "1";
    std::string unitCode = {};
};

// Each level adds a dot and three digits, four characters in all. "001.001.002" has 11 characters
// and gives "001.001"; the root "001.001" has 7 and gives an empty parent.
std::string ParentOf(const std::string& code) {
    return code.size() > 7 ? code.substr(0, code.size() - 4) : std::string();
}

// A post at an organisation, as the counts look at it.
struct PostRow {
    std::string org;
    std::string rank = "1";   // A0219
    std::string kind = "1";   // A0201DA
    std::string inUnit = "1"; // A0201D
};

// One person with any number of posts; an empty list makes a person who holds none, as the import
// test uses.
struct StaffRow {
    std::string staffing; // A0160
    std::vector<PostRow> posts;
    std::string serving = "1"; // A0163
};

// Goes through the program-wide data module, so the tests call it after creating their
// RunningProgram.
osmir::TSQLiteDatabase& Database() {
    return osmir::dtmSQL().Database();
}

// SORTID counts from 1 in list order, so the order of the list is the sort order of the rows. The
// parent code is worked out from the code and need not be given.
void AddOrgs(const std::vector<OrgRow>& orgs) {
    int sortId = 1;
    for (const OrgRow& org : orgs) {
        InsertRow(Database(), "B01",
                  {{"B0111", org.code},
                   {"B0121", ParentOf(org.code)},
                   {"B0101", org.name},
                   {"B0194", org.type},
                   {"B0114", org.unitCode},
                   {"SORTID", std::to_string(sortId++)}});
    }
}

// Keys are made from positions: the second post of the first person is "P1-2" of "P1". Numbering
// starts over on each call, so all the staff of a database belong in one call.
void AddStaff(const std::vector<StaffRow>& staff) {
    int key = 0;
    for (const StaffRow& person : staff) {
        const std::string personKey = "P" + std::to_string(++key);
        InsertRow(Database(), "A01",
                  {{"A0000", personKey},
                   {"A0101", "某人"},
                   {"A0160", person.staffing},
                   {"A0163", person.serving}});
        int post = 0;
        for (const PostRow& each : person.posts) {
            InsertRow(Database(), "A02",
                      {{"A0200", personKey + "-" + std::to_string(++post)},
                       {"A0000", personKey},
                       {"A0201", each.org},
                       {"A0219", each.rank},
                       {"A0201DA", each.kind},
                       {"A0201D", each.inUnit},
                       {"A0278", "1"}});
        }
    }
}

// The root unit with an internal body and a unit below it, the unit with an internal body.
std::vector<OrgRow> SmallTree() {
    // The units carry a unit code and the internal bodies none. The names matter to the search
    // test: 务 occurs in 财务处 alone and 科 in 会计科 alone.
    return {{"001.001", "总局", "1", "U0"},
            {"001.001.001", "办公室", "2"},
            {"001.001.002", "财务处", "1", "U2"},
            {"001.001.002.001", "会计科", "2"}};
}

// All organisations as one text in code order, such as "001.001=总局;001.001.001=办公室", so one
// comparison finds a row added, lost or renamed. Other columns are left to Stored().
std::string StoredOrgs() {
    return Database().QueryText("select group_concat(B0111 || '=' || B0101, ';') from "
                                "(select B0111, B0101 from B01 order by B0111)");
}

// A column name cannot be a bound parameter, so the field is joined into the statement, while the
// code is bound.
std::string Stored(const std::string& code, const std::string& field) {
    Database().SetTextParam(":B0111", code);
    return Database().QueryText("select " + field + " from B01 where B0111 = :B0111");
}

QString Prompt(const PromptRecord& record) {
    return record.caption + QStringLiteral(": ") + record.text;
}

// Tests compare the whole list, so a message too many fails them just as a missing one does.
QStringList AskedPrompts() {
    QStringList prompts;
    for (const PromptRecord& record : Prompter::Asked()) {
        prompts << Prompt(record);
    }
    return prompts;
}

// The editor on the program's database, opened on the root as the main window opens it.
struct Editor {
    // The rows go in before the form is created and opened, so that the first load finds them.
    // Without organisations there is no root to select, and the editor is left on a new record.
    explicit Editor(const std::vector<OrgRow>& orgs = {}, const std::vector<StaffRow>& staff = {}) {
        AddOrgs(orgs);
        AddStaff(staff);
        editor = std::make_unique<TfrmOrgMain>(osmir::dtmSQL(), program.paths);
        editor->resize(1100, 700);
        editor->OpenEditor();
        editor->SelectOrganisation("001.001");
        QApplication::setActiveWindow(editor.get());
    }

    // A missing child ends the test program with its name in the output, so callers can use the
    // result without a null check.
    template <typename T = QWidget> T* Find(const QString& name) const {
        T* child = editor->findChild<T*>(name);
        if (child == nullptr) {
            qFatal("no child %s", qPrintable(name));
        }
        return child;
    }
    // Each field has two widgets: btn_ plus the field name is the edit holding the record's value,
    // lbl_ plus the name the label with the actual count.
    TButtonEdit* Edit(const char* field) const {
        return Find<TButtonEdit>(QStringLiteral("btn_") + QString::fromLatin1(field));
    }
    QString Text(const char* field) const { return Edit(field)->text(); }
    void Type(const char* field, const QString& text) const { Edit(field)->setText(text); }
    TframeTree* Tree() const { return Find<TframeTree>(QStringLiteral("frmtr1")); }
    // Empty when no node is selected, which lets a test tell a lost selection from a wrong one.
    QString Selected() const {
        const osmir::TNodeInfos* node = Tree()->GetSelectedNode();
        return node == nullptr ? QString() : QString::fromUtf8(node->GetCode().data());
    }
    // Read from the tree's own table and not from B01, so that a tree left behind by a save, a
    // deletion or an import is noticed.
    QStringList TreeCodes() const {
        QStringList codes;
        const osmir::TOpenCode& table = *Tree()->Table();
        for (std::size_t i = 0; i < table.NodeCount(); ++i) {
            codes << QString::fromUtf8(table.GetNode(i).GetCode().data());
        }
        return codes;
    }
    // The radio group's chosen item, -1 for none.
    int TypeItem() const {
        for (int item = 0; item < 3; ++item) {
            if (Find<QRadioButton>(QStringLiteral("rzrdgrp1Item%1").arg(item))->isChecked()) {
                return item;
            }
        }
        return -1;
    }
    // click() sets off the button's signals as a user's choice does; setChecked() would not emit
    // clicked.
    void ChooseType(int item) const {
        Find<QRadioButton>(QStringLiteral("rzrdgrp1Item%1").arg(item))->click();
    }
    // click() also works on a hidden button, which btnOrgAdd, btnOrgDel, btnImport and btnExport
    // need, but does nothing on a disabled one.
    void Click(const char* name) const { Find<QPushButton>(QString::fromLatin1(name))->click(); }
    // Selects the node in the tree as the user's click does.
    void ClickNode(const std::string& code) const { Tree()->Locate(code); }
    // Asks the window for its own focus child, which Qt keeps even while the window is not active,
    // so the editor need not be shown for the focus checks.
    QString FocusName() const {
        const QWidget* focus = editor->focusWidget();
        return focus == nullptr ? QString() : focus->objectName();
    }

    // Declared first, so the program and its database are ready when the constructor adds the rows
    // and passes program.paths to the editor.
    RunningProgram program;
    std::unique_ptr<TfrmOrgMain> editor; // last: gone before the model
};

} // namespace

// The tests share no members: each builds its own program folder, database and editor, and init()
// gives each, and each data row, a fresh prompt script.
class OrgMainTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Prompter::StartScript(); }
    void cleanup() { Prompter::StopScript(); }

    void showsTheFormsPartsWithTheirCaptions() {
        const Editor e;
        QCOMPARE(e.editor->windowTitle(), QStringLiteral("机构信息维护"));
        QCOMPARE(e.Find<QPushButton>("rzbtnOK")->text(), QStringLiteral("保存(&S)"));
        QCOMPARE(e.Find<QPushButton>("rzbtnCancle")->text(), QStringLiteral("取消(&C)"));
        QCOMPARE(e.Find<QPushButton>("rzbtnSearch")->text(), QStringLiteral("查找"));
        for (const char* hidden : {"btnOrgAdd", "btnOrgDel", "btnImport", "btnExport"}) {
            QVERIFY(!e.Find<QPushButton>(QString::fromLatin1(hidden))->isVisible());
        }
        // The counts are typed; the code fields are picked.
        for (const char* count : {"B0183", "B0196", "B0150", "B0154"}) {
            QVERIFY(!e.Edit(count)->IsButtonVisible());
            QVERIFY(!e.Edit(count)->isReadOnly());
        }
        for (const char* code : {"B0117", "B0124"}) {
            QVERIFY(e.Edit(code)->IsButtonVisible());
            QVERIFY(e.Edit(code)->isReadOnly());
        }
    }

    void anEmptyDatabaseGetsItsRootOnSave() {
        const Editor e;
        // Nobody pressed an add button: with no organisation stored, opening the editor starts a
        // new record by itself.
        QVERIFY(e.editor->IsNew());
        QVERIFY(e.TreeCodes().isEmpty());
        QCOMPARE(e.TypeItem(), 0);
        // The edit holds the suggested count for the new record, while lbl_B0183 below shows the
        // actual one, 0 without any staff.
        QCOMPARE(e.Text("B0183"), QStringLiteral("1"));
        QCOMPARE(e.Text("B0185"), QString());
        QCOMPARE(e.Find<QLabel>("lbl_B0183")->text(), QStringLiteral("0"));
        QCOMPARE(e.Find<QLabel>("lbl18")->text(), QStringLiteral("★法人单位编码"));

        e.Type("B0101", QStringLiteral("总局"));
        e.Type("B0114", QStringLiteral("U0"));
        e.Click("rzbtnOK");

        QCOMPARE(AskedPrompts(), QStringList{QStringLiteral("提示: 保存成功！")});
        // No code was entered: the first organisation is given the root code "001.001" by the
        // save.
        QCOMPARE(StoredOrgs(), std::string("001.001=总局"));
        QCOMPARE(Stored("001.001", "B0114"), std::string("U0"));
        QCOMPARE(Stored("001.001", "B0194"), std::string("1"));
        QCOMPARE(Stored("001.001", "B0183"), std::string("1"));
        QCOMPARE(e.TreeCodes(), QStringList{QStringLiteral("001.001")});
        QCOMPARE(e.Selected(), QStringLiteral("001.001"));
        QVERIFY(!e.editor->IsNew());
    }

    void addsBelowTheSelectedNodeWithTheParentsKind_data() {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("typeItem");
        QTest::addColumn<bool>("subOrgCountsShown");
        QTest::newRow("under a unit: a unit")
            << QStringLiteral("001.001.002") << QStringLiteral("001.001.002.002") << 0 << true;
        QTest::newRow("under an internal body: an internal body")
            << QStringLiteral("001.001.001") << QStringLiteral("001.001.001.001") << 1 << false;
    }

    void addsBelowTheSelectedNodeWithTheParentsKind() {
        QFETCH(QString, parent);
        QFETCH(QString, code);
        QFETCH(int, typeItem);
        QFETCH(bool, subOrgCountsShown);
        const Editor e(SmallTree());
        e.ClickNode(parent.toStdString());
        e.Click("btnOrgAdd");
        QVERIFY(e.editor->IsNew());
        // While the new record is being entered, the node code is still that of the parent; the
        // new code shows up in the tree after saving.
        QCOMPARE(e.editor->EditNodeCode().value_or(""), parent.toStdString());
        QCOMPARE(e.TypeItem(), typeItem);
        QCOMPARE(e.Text("B0101"), QString());
        QCOMPARE(e.Text("B0183"), QStringLiteral("1"));
        QCOMPARE(e.Find("pnl5")->isEnabled(), subOrgCountsShown);
        // A closed pnl5 is recognised by its height, at most one pixel, as well as by being
        // disabled.
        QCOMPARE(e.Find("pnl5")->height() > 1, subOrgCountsShown);

        e.Type("B0101", QStringLiteral("新机构"));
        e.Type("B0114", QStringLiteral("U9"));
        e.Click("rzbtnOK");
        QCOMPARE(AskedPrompts(), QStringList{QStringLiteral("提示: 保存成功！")});
        QCOMPARE(Stored(code.toStdString(), "B0121"), parent.toStdString());
        // The stored type is the item plus one, so item 0 is stored as "1" and item 1 as "2".
        QCOMPARE(Stored(code.toStdString(), "B0194"), std::to_string(typeItem + 1));
        QVERIFY(e.TreeCodes().contains(code));
        QCOMPARE(e.Selected(), code);
    }

    // Each refusal reaches the user with its message, puts the focus on its control and
    // stores nothing; the rules themselves are the core's.
    void aRefusedSaveSaysWhyAndFocusesTheControl_data() {
        using Change = std::function<void(const Editor&)>;
        // Each row brings its own function, which takes the editor from the opened root to the
        // state whose save is refused.
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Two blanks count as no name, so the check has to look past white space.
        QTest::newRow("no name") << Change([](const Editor& e) { e.Type("B0101", "  "); })
                                 << QStringLiteral("机构名称不能为空！")
                                 << QStringLiteral("btn_B0101");
        // The editor is on the root, which is a unit, and a unit needs this code.
        QTest::newRow("unit code missing")
            << Change([](const Editor& e) { e.Type("B0114", ""); })
            << QStringLiteral("★法人单位编码不能为空！") << QStringLiteral("btn_B0114");
        QTest::newRow("a count not in digits")
            << Change([](const Editor& e) { e.Type("B0185", "1.5"); })
            << QStringLiteral("副职领导应配职数只能填写数字！") << QStringLiteral("btn_B0185");
        // The focus goes to the radio item that is chosen, here item 1; in the last row, where the
        // unit is the wrong choice, it is item 0.
        QTest::newRow("the root as an internal body")
            << Change([](const Editor& e) { e.ChooseType(1); })
            << QStringLiteral("根机构的类型不能是内设机构！") << QStringLiteral("rzrdgrp1Item1");
        // Added below the root, where 财务处 already exists. The unit code is filled in so that its
        // absence cannot be the reason for the refusal.
        QTest::newRow("a new unit named as its sibling") << Change([](const Editor& e) {
            e.Click("btnOrgAdd");
            e.Type("B0101", QStringLiteral("财务处"));
            e.Type("B0114", QStringLiteral("U7"));
        }) << QStringLiteral("当前机构名称库中已存在，请重新输入！")
                                                         << QStringLiteral("btn_B0101");
        // A record added below an internal body starts as one itself, so the type is switched to
        // unit by hand to break the rule.
        QTest::newRow("a unit below an internal body") << Change([](const Editor& e) {
            e.ClickNode("001.001.001");
            e.Click("btnOrgAdd");
            e.Type("B0101", QStringLiteral("新处"));
            e.ChooseType(0);
            e.Type("B0114", QStringLiteral("U7"));
        }) << QStringLiteral("内设机构下不能新建法人单位或机构分组！")
                                                       << QStringLiteral("rzrdgrp1Item0");
    }

    void aRefusedSaveSaysWhyAndFocusesTheControl() {
        using Change = std::function<void(const Editor&)>;
        // QFETCH requires the type the column was added with, so the alias here and the one in the
        // data function have to stay the same.
        QFETCH(Change, change);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        const Editor e(SmallTree());
        const std::string before = StoredOrgs();
        change(e);
        // Read after the change and before the save, because the name on screen differs by row:
        // two blanks, 总局, 财务处 or 新处.
        const QString kept = e.Text("B0101");
        e.Click("rzbtnOK");
        QCOMPARE(AskedPrompts(), QStringList{QStringLiteral("提示: ") + message});
        QCOMPARE(Prompter::Asked().back().kind, PromptRecord::Kind::Information);
        QCOMPARE(e.FocusName(), focus);
        QCOMPARE(StoredOrgs(), before);
        // StoredOrgs() holds codes and names only, so the root's type is checked apart; the row
        // that turns the root into an internal body depends on this.
        QCOMPARE(Stored("001.001", "B0194"), std::string("1"));
        // The record stays on screen for the user to put right.
        QCOMPARE(e.Text("B0101"), kept);
        QVERIFY(!e.Selected().isEmpty());
    }

    void showsTheActualCountsOfTheLoadedOrganisation_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("counts"); // lbl_B0183 ... lbl_B0154, check order
        QTest::newRow("a unit: posts held in a unit, persons below, posts of the children")
            << QStringLiteral("001.001")
            << QStringList{"1", "0", "0", "0", "2", "1", "1", "1", "0", "1", "1", "0"};
        QTest::newRow("an internal body: every post held in it")
            << QStringLiteral("001.001.001")
            << QStringList{"0", "1", "1", "0", "1", "1", "0", "0", "0", "0", "0", "0"};
    }

    void showsTheActualCountsOfTheLoadedOrganisation() {
        QFETCH(QString, code);
        QFETCH(QStringList, counts);
        // The fifth person equals the first in staffing and post and differs in A0163 alone, "0"
        // instead of "1". Were that person counted, the first person's figures for the root would
        // double.
        const std::vector<StaffRow> staff = {
            {"1", {{"001.001", "1", "1", "1"}}},      {"5", {{"001.001.001", "1", "3", "1"}}},
            {"7", {{"001.001", "2", "1", "0"}}},      {"2", {{"001.001.001", "2", "1", "0"}}},
            {"1", {{"001.001", "1", "1", "1"}}, "0"}, // no longer serving: not counted
        };
        const Editor e({{"001.001", "总局", "1", "U0"}, {"001.001.001", "办公室", "2"}}, staff);
        e.ClickNode(code.toStdString());
        QStringList shown;
        // Must stay in the order of the counts column, since the two lists are compared position
        // by position.
        for (const char* field : {"B0183", "B0185", "B0188", "B0189", "B0196", "B0197", "B0198",
                                  "B0150", "B0151", "B0152", "B0153", "B0154"}) {
            shown << e.Find<QLabel>(QStringLiteral("lbl_") + QString::fromLatin1(field))->text();
        }
        QCOMPARE(shown, counts);
    }

    void deletingMovesThePostsAwayAndTakesTheOrganisationsBelow() {
        // One person holds two posts: one in the organisation below the deleted one, the other in
        // a body that stays.
        const Editor e(SmallTree(), {{"1", {{"001.001.002.001"}, {"001.001.001"}}}});
        e.ClickNode("001.001.002");
        // The question is asked inside the click, so its answer has to be queued beforehand.
        Prompter::AddAnswer(PromptAnswer::Yes());
        e.Click("btnOrgDel");
        QCOMPARE(AskedPrompts(),
                 QStringList{QStringLiteral("删除提醒: 您确认要删除当前机构及其下级机构吗？")});
        QCOMPARE(Prompter::Asked().back().kind, PromptRecord::Kind::WarningQuestion);
        QCOMPARE(StoredOrgs(), std::string("001.001=总局;001.001.001=办公室"));
        QCOMPARE(Database().QueryText(
                     "select group_concat(A0201, ';') from (select A0201 from A02 order by A0201)"),
                 std::string("001.001.001;XXX"));
        QCOMPARE(e.TreeCodes(), (QStringList{"001.001", "001.001.001"}));
        // With its node gone, the selection moves to the parent of the deleted organisation, and
        // the parent's record is loaded.
        QCOMPARE(e.Selected(), QStringLiteral("001.001"));
        QCOMPARE(e.Text("B0101"), QStringLiteral("总局"));
    }

    void deletingAnsweredNoKeepsEverything() {
        const Editor e(SmallTree());
        e.ClickNode("001.001.002");
        Prompter::AddAnswer(PromptAnswer::No());
        e.Click("btnOrgDel");
        // All four rows are listed, so a deletion done before the answer was looked at would show.
        QCOMPARE(StoredOrgs(), std::string("001.001=总局;001.001.001=办公室;001.001.002=财务处;"
                                           "001.001.002.001=会计科"));
        QCOMPARE(e.Text("B0101"), QStringLiteral("财务处"));
    }

    void leavingAModifiedRecordAsksToSaveIt_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<std::string>("stored");
        QTest::newRow("Yes saves") << true << std::string("综合处");
        QTest::newRow("No discards") << false << std::string("办公室");
    }

    void leavingAModifiedRecordAsksToSaveIt() {
        QFETCH(bool, save);
        QFETCH(std::string, stored);
        const Editor e(SmallTree());
        e.ClickNode("001.001.001");
        e.Type("B0101", QStringLiteral("综合处"));
        Prompter::AddAnswer(save ? PromptAnswer::Yes() : PromptAnswer::No());
        e.ClickNode("001.001.002");
        // Looks at the first prompt instead of the whole list, so the check holds whether or not
        // the save on Yes adds a message of its own.
        QCOMPARE(Prompt(Prompter::Asked().front()),
                 QStringLiteral("保存提醒: 当前机构信息已修改，您是否保存？"));
        QCOMPARE(Prompter::Asked().front().kind, PromptRecord::Kind::WarningQuestion);
        QCOMPARE(Stored("001.001.001", "B0101"), stored);
        // Either way the clicked organisation is the one on screen.
        QCOMPARE(e.Selected(), QStringLiteral("001.001.002"));
        QCOMPARE(e.Text("B0101"), QStringLiteral("财务处"));
        QCOMPARE(e.editor->EditNodeCode().value_or(""), std::string("001.001.002"));
    }

    // Saving on the way out is refused: the record stays on screen, its node selected again,
    // and the user is asked once.
    void leavingARecordWhoseSaveIsRefusedStaysOnIt() {
        const Editor e(SmallTree());
        e.ClickNode("001.001.001");
        e.Type("B0101", QString());
        // A single answer for a single question; the message of the refused save needs none.
        Prompter::AddAnswer(PromptAnswer::Yes());
        e.ClickNode("001.001.002");
        // Going back to the old node is a change of node too and could raise the question again.
        // Comparing the full list shows that it does not.
        QCOMPARE(AskedPrompts(),
                 (QStringList{QStringLiteral("保存提醒: 当前机构信息已修改，您是否保存？"),
                              QStringLiteral("提示: 机构名称不能为空！")}));
        QCOMPARE(e.Selected(), QStringLiteral("001.001.001"));
        QCOMPARE(e.Text("B0101"), QString());
        QCOMPARE(e.editor->EditNodeCode().value_or(""), std::string("001.001.001"));
        QCOMPARE(Stored("001.001.001", "B0101"), std::string("办公室"));
    }

    void anUnchangedRecordIsLeftWithoutAQuestion() {
        const Editor e(SmallTree());
        e.ClickNode("001.001.001");
        e.ClickNode("001.001.002");
        // Loading a record fills the same edits the user types into, so this also shows that
        // filling them does not mark the record as modified.
        QVERIFY(Prompter::Asked().empty());
        QCOMPARE(e.Text("B0101"), QStringLiteral("财务处"));
    }

    void cancelReloadsTheStoredRecordOnYes_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Yes") << true << QStringLiteral("财务处");
        // No means that the change is not given up: the typed name stays on screen, still unsaved.
        QTest::newRow("No") << false << QStringLiteral("财务科");
    }

    void cancelReloadsTheStoredRecordOnYes() {
        QFETCH(bool, yes);
        QFETCH(QString, shown);
        const Editor e(SmallTree());
        e.ClickNode("001.001.002");
        e.Type("B0101", QStringLiteral("财务科"));
        Prompter::AddAnswer(yes ? PromptAnswer::Yes() : PromptAnswer::No());
        e.Click("rzbtnCancle");
        QCOMPARE(AskedPrompts(), QStringList{QStringLiteral("提醒: 您确定要取消修改吗？")});
        QCOMPARE(e.Text("B0101"), shown);
        // Neither answer writes anything: Yes reads the stored record again and No leaves the edit
        // as it is.
        QCOMPARE(Stored("001.001.002", "B0101"), std::string("财务处"));
    }

    void searchSelectsTheNextNodeWhoseCaptionHoldsTheText() {
        const Editor e(SmallTree());
        auto* search = e.Find<QLineEdit>("edtPsnName");
        // The root is selected at this point, so the search has to move on to a node further down.
        // The text stands in the middle of the name 财务处, not at its start.
        search->setText(QStringLiteral("务"));
        e.Click("rzbtnSearch");
        QCOMPARE(e.Selected(), QStringLiteral("001.001.002"));
        QCOMPARE(e.Text("B0101"), QStringLiteral("财务处"));
        // Enter searches too; blanks alone do not.
        search->setText(QStringLiteral("科"));
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(e.Selected(), QStringLiteral("001.001.002.001"));
        search->setText(QStringLiteral("  "));
        QTest::keyClick(search, Qt::Key_Return);
        // The selection is still where the previous search left it.
        QCOMPARE(e.Selected(), QStringLiteral("001.001.002.001"));
    }

    void anExportedPackageImportsIntoAnEmptiedDatabase() {
        const Editor e(SmallTree());
        const std::string before = StoredOrgs();
        // Given without an extension; the export is expected to add .vqun, as the written path
        // below shows.
        const std::filesystem::path file = e.program.folder.Dir() / "orgs";
        Prompter::AddAnswer(PromptAnswer::Path(QString::fromStdString(file.string())));
        e.Click("btnExport");
        QCOMPARE(Prompter::Asked().front().kind, PromptRecord::Kind::SaveFile);
        QCOMPARE(Prompter::Asked().front().text, QStringLiteral("单位结构包(*.vqun)"));
        QCOMPARE(Prompt(Prompter::Asked().back()), QStringLiteral("提示: 机构信息生成成功！"));
        const std::filesystem::path written = e.program.folder.Dir() / "orgs.vqun";
        QVERIFY(std::filesystem::exists(written));
        // The organisation on screen is still the one loaded.
        QCOMPARE(e.Text("B0101"), QStringLiteral("总局"));

        // Empties the table behind the editor's back, so what StoredOrgs() returns later can come
        // from the package alone.
        Database().Execute("delete from B01");
        // Starting the script again also starts the list of prompts again, so front() below is the
        // import's file dialog and not the export's. The path answers that dialog and Yes the
        // question after it.
        Prompter::StartScript(
            {PromptAnswer::Path(QString::fromStdString(written.string())), PromptAnswer::Yes()});
        e.Click("btnImport");
        QCOMPARE(Prompter::Asked().front().kind, PromptRecord::Kind::OpenFile);
        QCOMPARE(Prompter::Asked().front().text, QStringLiteral("单位结构包(*.vqun)"));
        QCOMPARE(Prompt(Prompter::Asked().back()), QStringLiteral("提示: 机构数据包接收成功！"));
        QCOMPARE(StoredOrgs(), before);
        QCOMPARE(e.TreeCodes().size(), 4);
        QCOMPARE(e.Selected(), QStringLiteral("001.001"));
        QCOMPARE(e.Text("B0101"), QStringLiteral("总局"));
        // The import marks the structure as received. The same "1" in LINKPERSON is what turns
        // Alt+A and Alt+D off in the test further down.
        QCOMPARE(osmir::CurrentPsnStru().GetLinkPsn(), std::string("1"));
    }

    void importIsRefusedWhilePersonsAndOrganisationsExist() {
        // A single person without any post is enough to block the import.
        const Editor e(SmallTree(), {{"1", {}}});
        e.Click("btnImport");
        // Refused before any file is asked for.
        QCOMPARE(AskedPrompts(), QStringList{QStringLiteral(
                                     "提示: 当前系统中存在数据，无法导入机构，请先进行初始化！")});
        QCOMPARE(StoredOrgs().empty(), false);
    }

    void altAddAndDeleteAreRefusedOnAReceivedStructure_data() {
        QTest::addColumn<QString>("linkPsn");
        QTest::addColumn<bool>("acts");
        QTest::newRow("received") << QStringLiteral("1") << false;
        QTest::newRow("own") << QStringLiteral("0") << true;
    }

    void altAddAndDeleteAreRefusedOnAReceivedStructure() {
        QFETCH(QString, linkPsn);
        QFETCH(bool, acts);
        // Built without the Editor helper, because LINKPERSON has to be set before the form is
        // created. The editor is declared after the program and so is destroyed before it.
        RunningProgram program;
        Database().Execute("update user_log set LINKPERSON = '" + linkPsn.toStdString() + "'");
        AddOrgs(SmallTree());
        TfrmOrgMain editor(osmir::dtmSQL(), program.paths);
        editor.OpenEditor();
        editor.SelectOrganisation("001.001");
        auto* search = editor.findChild<QLineEdit*>(QStringLiteral("edtPsnName"));
        search->setFocus();
        // The key goes to the search field, as it would while the user is typing there, and the
        // editor still has to act on it.
        QTest::keyClick(search, Qt::Key_A, Qt::AltModifier);
        QCOMPARE(editor.IsNew(), acts);

        editor.SelectOrganisation("001.001.002");
        // Queued only where Alt+D will ask. On a received structure no question comes, and the
        // unused answer would be left over for the export's file dialog.
        if (acts) {
            Prompter::AddAnswer(PromptAnswer::No());
        }
        QTest::keyClick(search, Qt::Key_D, Qt::AltModifier);
        // The one prompt is the question about deleting. Leaving the new record that Alt+A started
        // therefore asked nothing, as nothing had been typed into it.
        QCOMPARE(Prompter::Asked().size(), acts ? std::size_t{1} : std::size_t{0});

        // Export is no change to the structure: it is offered either way.
        Prompter::AddAnswer(PromptAnswer::DialogCancelled());
        QTest::keyClick(search, Qt::Key_E, Qt::AltModifier);
        QCOMPARE(Prompter::Asked().back().kind, PromptRecord::Kind::SaveFile);
        // The hidden button itself still adds.
        editor.findChild<QPushButton*>(QStringLiteral("btnOrgAdd"))->click();
        // On a received structure too, so the refusal belongs to the Alt keys and not to adding as
        // such.
        QVERIFY(editor.IsNew());
    }

    // A failing database reaches the user as a failure with its cause, not as an exception
    // out of the event loop.
    void aFailingDatabaseIsReportedWithItsCause() {
        const Editor e(SmallTree());
        // Dropped after the editor has opened on the root, so it is the load of the next
        // organisation, with its counts of posts, that fails.
        Database().Execute("drop table A02");
        e.ClickNode("001.001.002");
        QCOMPARE(AskedPrompts(), QStringList{QStringLiteral("提示: 机构信息操作失败！")});
        QCOMPARE(Prompter::Asked().back().kind, PromptRecord::Kind::Error);
        // The details carry the database's own error text, which names the missing table.
        QVERIFY(Prompter::Asked().back().details.contains(QStringLiteral("A02")));
    }

    void thePersonAreasTreeShowsASavedOrganisationAtOnce() {
        const Editor e(SmallTree());
        osmir::ui::TPersonArea persons(osmir::dtmSQL(), e.program.paths);
        // The model is fetched once and used again after the save, so the tree has to update this
        // same model and not replace it.
        const QAbstractItemModel* shown =
            persons.findChild<TframeTree*>(QStringLiteral("frmtr1"))->Tree()->model();
        // Starts at the first row and searches all levels below it. One hit is enough, and the
        // name may be part of a longer caption.
        const auto showsNewOrg = [shown] {
            return !shown
                        ->match(shown->index(0, 0), Qt::DisplayRole, QStringLiteral("新机构"), 1,
                                Qt::MatchRecursive | Qt::MatchContains)
                        .isEmpty();
        };
        // Makes sure the name is not there beforehand, so that finding it later is due to the
        // save.
        QVERIFY(!showsNewOrg());
        e.Click("btnOrgAdd");
        e.Type("B0101", QStringLiteral("新机构"));
        e.Type("B0114", QStringLiteral("U9"));
        e.Click("rzbtnOK");
        // The test itself runs no event loop between the save and this check, so the other tree
        // has to be up to date when the click returns.
        QVERIFY(showsNewOrg());
    }
};

// Supplies main() with a QApplication. The class with Q_OBJECT stands in a .cpp file, so moc's
// output for it is included below.
QTEST_MAIN(OrgMainTest)
#include "orgmain_test.moc"
