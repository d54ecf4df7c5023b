// The posts dialog on the program's field definitions and code tables: opening on a person with
// posts and without, the save's checks in their order with their messages and focus, saving the
// posts and the post text of the example into the base record, a second new post refused,
// deleting, closing with and without changes, the keys of the number and date boxes, and the
// dialog in the editor registry.
#include "base/ui/prompter.h"
#include "edit/ui/fmduty.h"
#include "edit/ui/frmduty.h"
#include "edit/ui/postandeducationdialogs.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/factory.h"
#include "model/fieldinfo.h"
#include "model/psnstru.h"
#include "model/ui/buttonedit.h"
#include "model/valuestru.h"
#include "support/dialogperson.h"
#include "support/modalwindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <map>
#include <memory>
#include <string>
#include <vector>

using osmir::TCommonStru;
using osmir::ui::PromptAnswer;
using osmir::ui::Prompter;
using osmir::ui::TButtonEdit;
using osmir::ui::TfrmDuty;

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// One post as the tests write it: order goes to A0223, unit to A0201A, post to A0215A and state to
// A0278. The default state "1" shows in the list as 在任, and "0" shows as 已免 with rb2 checked.
struct TPost {
    std::string order;
    std::string unit;
    std::string post;
    std::string state = "1";
};

// One person in the base record, of the organisation 某市财政局.
struct Model : osmir::test::DialogPerson {
    // The base record starts with a post text that no post in these tests would compose, so a
    // check can tell the old text from a newly composed one. The organisation name set here is
    // what composed texts begin with.
    Model() : DialogPerson(Values{{"A0192", "某局科长"}}) {
        osmir::CurrentPsnStru().SetOrgName("某市财政局");
    }

    static TCommonStru& Posts() { return Set("A02"); }
    static void AddPosts(const std::vector<TPost>& posts) {
        // Each row gets category 01, whose caption is the text FillPost types into btn_A0222.
        // Category and post name are both required by the save, so a row added here can be saved
        // again without more input.
        for (const TPost& post : posts) {
            AddRow("A02", {{"A0222", "01"},
                           {"A0223", post.order},
                           {"A0201A", post.unit},
                           {"A0215A", post.post},
                           {"A0278", post.state}});
        }
    }
};

// Finds a box by its object name. A missing one ends the run through qFatal, because a reference
// cannot say "not found" and QVERIFY, which returns without a value, does not compile in a
// function that returns one.
TButtonEdit& Box(const QWidget& form, const char* name) {
    auto* box = form.findChild<TButtonEdit*>(QString::fromLatin1(name));
    if (box == nullptr) {
        qFatal("no box %s", name);
    }
    return *box;
}

// The same lookup for other widget types. Both type and name must match, so a child of the right
// name but another class counts as missing.
template <typename T> T& Child(const QWidget& form, const char* name) {
    auto* child = form.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
        qFatal("no child %s", name);
    }
    return *child;
}

// Works on a form that was never shown, since click() needs no window on the screen. A disabled
// button ignores it.
void Click(const QWidget& form, const char* button) {
    Child<QPushButton>(form, button).click();
}

// Joins the cells of one line with bars. A cell without an item counts as empty text, so a blank
// line of three columns reads "||".
QString Line(const QTableWidget& list, int line) {
    QStringList cells;
    for (int column = 0; column < list.columnCount(); ++column) {
        const QTableWidgetItem* item = list.item(line, column);
        cells << (item == nullptr ? QString() : item->text());
    }
    return cells.join(QLatin1Char('|'));
}

// The new post's required boxes filled: category, unit, name and order.
void FillPost(const QWidget& form, const TPost& post) {
    // Only these four boxes are overwritten; the others keep what the form put there. The state of
    // the given post is not used, so a test that wants a removed post checks rb2 itself.
    Box(form, "btn_A0222").setText(QStringLiteral("公务员、参照管理人员岗位"));
    Box(form, "btn_A0201A").setText(Q(post.unit));
    Box(form, "btn_A0215A").setText(Q(post.post));
    Box(form, "btn_A0223").setText(Q(post.order));
}

} // namespace

// Tests that look only at the dialog build TfrmDuty directly. Those that check what reaches the
// base record go through TfmDuty, keep it in an inner block and read the record after the block,
// when the editor is gone.
class FrmDutyTest : public QObject {
    Q_OBJECT

private slots:
    // The script records what the dialog asks and gives the answers added beforehand. Plain
    // messages need no answer: the tests that expect one add none and just read Asked().
    void init() { Prompter::StartScript(); }
    void cleanup() {
        // An answer left over means that a question the test expected never came, which fails the
        // test even if its own checks passed.
        QCOMPARE(Prompter::UnusedAnswers(), std::size_t{0});
        Prompter::StopScript();
    }

    void withoutPostsANewPostStartsAtOnce() {
        const Model model;
        TfrmDuty form;
        // Prepare finds no posts and starts one itself: the set gets one row, the list one blank
        // line and the order box "1", while the post text still comes from the base record.
        form.Prepare();
        const auto& list = Child<QTableWidget>(form, "rzstrngrd1");
        QCOMPARE(list.rowCount(), 1);
        QCOMPARE(Line(list, 0), QStringLiteral("||"));
        QCOMPARE(Box(form, "btn_A0223").text(), QStringLiteral("1"));
        QCOMPARE(Box(form, "btn_DutyName").text(), QStringLiteral("某局科长"));
        QVERIFY(Child<QRadioButton>(form, "rb1").isChecked());
        // isHidden() rather than isVisible(): the form is never shown here, so isVisible() would
        // be false for every child, whatever state the form gave it.
        QVERIFY(Child<QWidget>(form, "pnlRemoval").isHidden());
        QCOMPARE(Model::Posts().RowCount(), 1);
        QCOMPARE(list.horizontalHeaderItem(0)->text(), QStringLiteral("内设机构"));
        QCOMPARE(list.horizontalHeaderItem(1)->text(), QStringLiteral("职务名称"));
        QCOMPARE(list.horizontalHeaderItem(2)->text(), QStringLiteral("任职状态"));
        QCOMPARE(form.windowTitle(), QStringLiteral("工作单位及职务"));
        QCOMPARE(form.size(), QSize(712, 582));
    }

    void withPostsTheListShowsThemAndAClickedLineItsPost() {
        const Model model;
        Model::AddPosts({{"1", "办公室", "主任"}, {"2", "预算科", "科长", "0"}});
        TfrmDuty form;
        form.Prepare();
        const auto& list = Child<QTableWidget>(form, "rzstrngrd1");
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(Line(list, 0), QStringLiteral("办公室|主任|在任"));
        QCOMPARE(Line(list, 1), QStringLiteral("预算科|科长|已免"));
        QCOMPARE(Box(form, "btn_A0215A").text(), QStringLiteral("主任"));
        QCOMPARE(Box(form, "btn_A0222").text(), QStringLiteral("公务员、参照管理人员岗位"));
        QTest::keyClick(&Child<QTableWidget>(form, "rzstrngrd1"), Qt::Key_Down);
        QCOMPARE(Model::Posts().RowIndex(), 1);
        QCOMPARE(Box(form, "btn_A0215A").text(), QStringLiteral("科长"));
        QVERIFY(Child<QRadioButton>(form, "rb2").isChecked());
        QVERIFY(!Child<QWidget>(form, "pnlRemoval").isHidden());
        // A picked post name becomes the editable name; showing a row copies nothing.
        Box(form, "btn_A0215B").setText(QStringLiteral("处长"));
        QCOMPARE(Box(form, "btn_A0215A").text(), QStringLiteral("处长"));
    }

    // Each row starts from a correctly filled post and spoils some boxes, so the message comes
    // from the spoiled ones. The level is given apart because it changes the wording of a message.
    void checksInTheirOrder_data() {
        QTest::addColumn<QStringList>("boxes"); // name=text
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Category and name are both empty, yet the category's message is expected, which fixes
        // the order of these two checks.
        QTest::newRow("no category")
            << QStringList{"btn_A0222=", "btn_A0215A="} << QString()
            << QStringLiteral("工作岗位类别不能为空！") << QStringLiteral("btn_A0222");
        // The name is a single blank, which must count as empty.
        QTest::newRow("no post name")
            << QStringList{"btn_A0215A= "} << QString() << QStringLiteral("职务名称不能为空！")
            << QStringLiteral("btn_A0215A");
        // Eight digits are not enough: month 13 and day 99 do not exist.
        QTest::newRow("appointment")
            << QStringList{"btn_A0243=20101399"} << QString()
            << QStringLiteral("任职时间输入不正确！") << QStringLiteral("btn_A0243");
        QTest::newRow("level date before a level")
            << QStringList{"btn_A0288=2010"} << QString()
            << QStringLiteral("任职务层次时间输入不正确！") << QStringLiteral("btn_A0288");
        QTest::newRow("level date with the level")
            << QStringList{"btn_A0288=2010"} << QStringLiteral("正处级")
            << QStringLiteral("任正处级时间输入不正确！") << QStringLiteral("btn_A0288");
        // 31 December 2099 exists in the calendar but is refused as a removal date.
        QTest::newRow("removal") << QStringList{"btn_A0265=20991231"} << QString()
                                 << QStringLiteral("免职时间输入不正确！")
                                 << QStringLiteral("btn_A0265");
        // Both dates are well formed and the removal is one day before the appointment, so only
        // the comparison of the two can refuse them.
        QTest::newRow("removed before appointed")
            << QStringList{"btn_A0243=20100101", "btn_A0265=20091231"} << QString()
            << QStringLiteral("免职时间不能早于任职时间！") << QStringLiteral("btn_A0265");
    }

    void checksInTheirOrder() {
        QFETCH(QStringList, boxes);
        QFETCH(QString, level);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        const Model model;
        TfrmDuty form;
        form.Prepare();
        form.show();
        // A new post starts with rb1 and a hidden removal panel. Checking rb2 makes it a removed
        // post, for the rows that fill the removal date btn_A0265.
        Child<QRadioButton>(form, "rb2").setChecked(true);
        FillPost(form, {"1", "办公室", "主任"});
        Box(form, "btn_A0221").setText(level);
        for (const QString& entry : boxes) {
            // split keeps empty parts, so "btn_A0222=" still gives two parts and at(1) is the
            // empty text.
            const QStringList parts = entry.split(QLatin1Char('='));
            Box(form, parts.at(0).toLatin1().constData()).setText(parts.at(1));
        }
        Click(form, "rzbtnOK");
        // Exactly one message, even in the row with two faults: the first failed check ends the
        // save.
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        QCOMPARE(Prompter::Asked().front().caption, QStringLiteral("错误提示"));
        QCOMPARE(Prompter::Asked().front().text, message);
        // The form's own focusWidget() names the child that was given the focus within this
        // window, whether or not the window system has made the window active.
        QVERIFY(form.focusWidget() != nullptr);
        QCOMPARE(form.focusWidget()->objectName(), focus);
        // Nothing was saved: the new post is still pending.
        QCOMPARE(Model::Posts().RowCount(), 1);
        QVERIFY(Model::Posts().GetRow(0).State == osmir::TRowState::New);
    }

    void levelLabelFollowsTheLevel() {
        const Model model;
        TfrmDuty form;
        form.Prepare();
        Box(form, "btn_A0221").setText(QStringLiteral("正处级"));
        QCOMPARE(Child<QLabel>(form, "lbl10").text(), QStringLiteral("任正处级时间"));
    }

    void savedPostsMakeThePostTextOfTheBaseRecord() {
        const Model model;
        {
            osmir::ui::TfmDuty editor;
            TfrmDuty& form = editor.Form();
            form.Prepare();
            // The first post needs no click on rzbtnAdd because Prepare has already started one;
            // the two after it do.
            FillPost(form, {"1", "办公室", "主任"});
            Child<QCheckBox>(form, "chk_A0201D").setChecked(true);
            Click(form, "rzbtnOK");
            for (const TPost& post :
                 {TPost{"2", "办公室", "党支部书记"}, TPost{"3", "预算科", "科长"}}) {
                Click(form, "rzbtnAdd");
                FillPost(form, post);
                Click(form, "rzbtnOK");
            }
            QCOMPARE(Prompter::Asked().size(), std::size_t{0});
            // The organisation stands once at the front, and the second post leaves out 办公室
            // because the first has just named it: 某市财政局 + 办公室主任, then 党支部书记, then 预算科科长.
            QCOMPARE(Box(form, "btn_DutyName").text(),
                     QStringLiteral("某市财政局办公室主任，党支部书记，预算科科长"));
            QCOMPARE(Child<QTableWidget>(form, "rzstrngrd1").rowCount(), 3);
            // The saved post stays shown and current.
            QCOMPARE(Box(form, "btn_A0215A").text(), QStringLiteral("科长"));
            QCOMPARE(Model::Posts().RowIndex(), 2);
        }
        QCOMPARE(Model::BaseValue("A0192"),
                 std::string("某市财政局办公室主任，党支部书记，预算科科长"));
        QCOMPARE(Model::BaseValue("A0192A"), Model::BaseValue("A0192"));
        TCommonStru& posts = Model::Posts();
        QCOMPARE(posts.RowCount(), 3);
        // Fields are read from the current row, which is still the third post after the last save,
        // so the set goes back to the first.
        posts.First();
        QCOMPARE(posts.FieldByName("A0201A").GetValue(), std::string("办公室"));
        QCOMPARE(posts.FieldByName("A0215A").GetValue(), std::string("主任"));
        QCOMPARE(posts.FieldByName("A0223").GetValue(), std::string("1"));
        QCOMPARE(posts.FieldByName("A0278").GetValue(), std::string("1"));
        QCOMPARE(posts.FieldByName("A0201D").GetValue(), std::string("1"));
        // A box left unticked is saved as "0", not as an empty value.
        QCOMPARE(posts.FieldByName("A0251D").GetValue(), std::string("0"));
        // The save also puts the person's key into the post; no box was filled with it.
        QCOMPARE(posts.FieldByName("A0000").GetValue(), std::string("P1"));
        QVERIFY(posts.IsRowUnchanged());
    }

    void aSecondNewPostIsRefused() {
        const Model model;
        Model::AddPosts({{"1", "办公室", "主任"}});
        TfrmDuty form;
        form.Prepare();
        // The existing post has order 1, so the new one is offered order 2. It stays pending, and
        // that is why the next click on rzbtnAdd is refused and the set stays at two rows.
        Click(form, "rzbtnAdd");
        QCOMPARE(Child<QTableWidget>(form, "rzstrngrd1").rowCount(), 2);
        QCOMPARE(Box(form, "btn_A0223").text(), QStringLiteral("2"));
        QCOMPARE(Box(form, "btn_A0215A").text(), QString());
        Click(form, "rzbtnAdd");
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        QCOMPARE(Prompter::Asked().front().caption, QStringLiteral("提示"));
        QCOMPARE(Prompter::Asked().front().text, QStringLiteral("请先保存，再新增！"));
        QCOMPARE(Model::Posts().RowCount(), 2);
    }

    void deletingAPostRecomposesThePostText() {
        const Model model;
        Model::AddPosts({{"1", "办公室", "主任"}, {"2", "预算科", "科长"}});
        {
            osmir::ui::TfmDuty editor;
            TfrmDuty& form = editor.Form();
            form.Prepare();
            // Deletes the current post, which after Prepare is the first. The remaining one then
            // opens the text and follows the organisation name directly.
            Click(form, "rzbtnDel");
            QCOMPARE(Child<QTableWidget>(form, "rzstrngrd1").rowCount(), 1);
            QCOMPARE(Box(form, "btn_DutyName").text(), QStringLiteral("某市财政局预算科科长"));
        }
        QCOMPARE(Model::Posts().RowCount(), 1);
        QCOMPARE(Model::BaseValue("A0192"), std::string("某市财政局预算科科长"));
    }

    void closingUnchangedWritesOnlyThePostTextAgain() {
        const Model model;
        Model::AddPosts({{"1", "办公室", "主任"}});
        {
            osmir::ui::TfmDuty editor;
            // Execute blocks while the dialog is open, so the first function works on the form
            // during that time and the second opens it.
            const osmir::test::ModalVisit visit = osmir::test::WhileModal<TfrmDuty>(
                [](TfrmDuty& form) {
                    // Typed but not saved: the bound fields are unchanged, nothing is asked.
                    Box(form, "btn_A0245").setText(QStringLiteral("某文号"));
                    Click(form, "rzbtnCancel");
                },
                [&editor] {
                    osmir::TFieldInfo& field = Model::Base().FieldByName("A0192");
                    QVERIFY(!editor.Execute(field));
                });
            // If the dialog never opened, the first function would not run and the later checks
            // could pass for nothing.
            QVERIFY(visit.opened);
            QVERIFY(!visit.leftOpen);
        }
        QCOMPARE(Prompter::Asked().size(), std::size_t{0});
        // The post alone would compose 某市财政局办公室主任. The old text staying shows that closing writes
        // back the text shown without composing it anew; A0192A, which the model did not fill,
        // receives it too.
        QCOMPARE(Model::BaseValue("A0192"), std::string("某局科长"));
        QCOMPARE(Model::BaseValue("A0192A"), std::string("某局科长"));
        Model::Posts().First();
        QCOMPARE(Model::Posts().FieldByName("A0245").GetValue(), std::string());
        QVERIFY(Model::Posts().IsRowUnchanged());
    }

    void closingWithAPickAnsweredNoDropsIt() {
        const Model model;
        Model::AddPosts({{"1", "办公室", "主任"}});
        Prompter::AddAnswer(PromptAnswer::No());
        {
            osmir::ui::TfmDuty editor;
            TfrmDuty& form = editor.Form();
            form.Prepare();
            // What the code picker does: the code into the field, its caption into the box.
            osmir::TFieldInfo& level = Model::Posts().FieldByName("A0221");
            // Unlike typing into a box, this changes the bound field itself, so the row counts as
            // changed and closing asks.
            level.SetValue("0122");
            level.ShowInControl();
            Click(form, "rzbtnCancel");
            QVERIFY(!form.isVisible());
        }
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        QCOMPARE(Prompter::Asked().front().text, QStringLiteral("数据已经改变，是否保存？"));
        Model::Posts().First();
        // Answering No takes the picked code out of the row again, and the level caption A0149 of
        // the base record stays empty.
        QCOMPARE(Model::Posts().FieldByName("A0221").GetValue(), std::string());
        QCOMPARE(Model::BaseValue("A0149"), std::string());
    }

    void closingWithAPickAnsweredYesSavesAndStays() {
        const Model model;
        Model::AddPosts({{"1", "办公室", "主任"}});
        Prompter::AddAnswer(PromptAnswer::Yes());
        {
            osmir::ui::TfmDuty editor;
            TfrmDuty& form = editor.Form();
            form.Prepare();
            // The form must be shown here, or the later isVisible() could not tell that it stayed
            // open.
            form.show();
            osmir::TFieldInfo& level = Model::Posts().FieldByName("A0221");
            level.SetValue("01");
            level.ShowInControl();
            Click(form, "rzbtnCancel");
            QVERIFY(form.isVisible());
            QVERIFY(Model::Posts().IsRowUnchanged());
        }
        // Saving the post carries its level into the base record: the code into A0148 and the
        // caption of that code into A0149.
        QCOMPARE(Model::BaseValue("A0148"), std::string("01"));
        QCOMPARE(Model::BaseValue("A0149"), std::string("国家级正职"));
    }

    void numberAndDateBoxesTakeDigitsOnly() {
        const Model model;
        TfrmDuty form;
        form.Prepare();
        for (const char* name : {"btn_A0223", "btn_A0243", "btn_A0288", "btn_A0265"}) {
            TButtonEdit& box = Box(form, name);
            box.clear();
            // The letter, the hyphen and the blank are dropped and the digits kept, giving 2010.
            // Backspace is no digit either but must still get through, leaving 201.
            QTest::keyClicks(&box, "2a0-1 0");
            QCOMPARE(box.text(), QStringLiteral("2010"));
            QTest::keyClick(&box, Qt::Key_Backspace);
            QCOMPARE(box.text(), QStringLiteral("201"));
        }
    }

    void theRegistryCreatesTheDialogsByTheirNames() {
        osmir::TFactory factory;
        osmir::ui::RegisterPostAndEducationDialogs(factory);
        const std::map<std::string, std::string> captions = {
            {"tfmduty", "职务信息"}, {"tfmdip", "学历信息"}, {"tfmdeg", "学位信息"}};
        // With the sizes equal, an entry under an unexpected name still fails, since at() throws
        // for a name not in the map. The names are kept in lower case.
        QCOMPARE(factory.Entries().size(), captions.size());
        for (const auto& entry : factory.Entries()) {
            QCOMPARE(entry.Caption, captions.at(entry.Name));
        }
        const Model model;
        // Lookup ignores case: all three spellings must find the same kind of editor.
        for (const char* name : {"TfmDuty", "tfmduty", "TFMDUTY"}) {
            const osmir::TEditorClass* editorClass = factory.FindEditor(name);
            QVERIFY2(editorClass != nullptr, name);
            // The created editor lives until the end of this expression, long enough for the cast
            // to be compared, and is then destroyed.
            QVERIFY(dynamic_cast<osmir::ui::TfmDuty*>(editorClass->create().get()) != nullptr);
        }
        osmir::ui::UnregisterPostAndEducationDialogs(factory);
        QVERIFY(factory.Entries().empty());
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated code has to be included
// below it.
QTEST_MAIN(FrmDutyTest)
#include "frmduty_test.moc"
