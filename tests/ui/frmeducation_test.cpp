// The education and degree dialogs on the program's field definitions and code tables: opening
// for each invoking field on a person with rows and without, the checks in their order with
// their messages and focus, saving the row and the base record's education with its detail,
// deleting when the code is emptied, closing with and without changes, and the dialogs in the
// editor registry.
#include "base/ui/prompter.h"
#include "edit/ui/fmeducation.h"
#include "edit/ui/frmeducation.h"
#include "edit/ui/postandeducationdialogs.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/factory.h"
#include "model/fieldinfo.h"
#include "model/psnstru.h"
#include "model/ui/buttonedit.h"
#include "support/dialogperson.h"
#include "support/modalwindow.h"

#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>
#include <string>

using osmir::TCommonStru;
using osmir::edit::TEducationKind;
using osmir::ui::PromptAnswer;
using osmir::ui::Prompter;
using osmir::ui::TButtonEdit;
using osmir::ui::TfrmEducation;
using Values = osmir::test::DialogPerson::Values;

namespace {

// The base record starts with a full-time education and its detail filled in, so a test can tell a
// record left alone from one written or emptied. The helpers are static, but each test builds a
// Model first to set the person up.
struct Model : osmir::test::DialogPerson {
    Model() : DialogPerson({{"QRZXL", "大学专科"}, {"QRZXLXX", "某专科学校会计"}}) {}

    static TCommonStru& Education() { return Set("A08"); }
    static void AddRow(const Values& values) { DialogPerson::AddRow("A08", values); }
    // Moves the set to the given row and leaves it there, so a test that checks RowIndex() has to
    // do so before reading a value through here.
    static std::string RowValue(int row, std::string_view field) {
        Education().SetRowIndex(row);
        return Education().FieldByName(field).GetValue();
    }
};

// A wrong name ends the whole run with that name in the message, so callers get a reference they
// can use without a check.
TButtonEdit& Box(const QWidget& form, const QString& name) {
    auto* box = form.findChild<TButtonEdit*>(name);
    if (box == nullptr) {
        qFatal("no box %s", qPrintable(name));
    }
    return *box;
}

void Click(const QWidget& form, const char* button) {
    form.findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

} // namespace

// Qt Test finds the private slots by name: init and cleanup run around each test and data row, and
// a slot ending in _data fills the table of its namesake. Renaming such a test means renaming
// both.
class FrmEducationTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Prompter::StartScript(); }
    // An answer that was scripted but not asked for fails the test, so a test must queue exactly
    // the answers its dialogs will take.
    void cleanup() {
        QCOMPARE(Prompter::UnusedAnswers(), std::size_t{0});
        Prompter::StopScript();
    }

    // Goes through the four invoking fields. Those for full-time study must start a row of
    // category 1, those for in-service study one of category 2: ZZXL, for example, gives A0837 =
    // 2.
    void openingWithoutRowsStartsARowOfTheCategory() {
        const struct {
            TEducationKind kind;
            const char* field;
            const char* caption;
            const char* category;
        } cases[] = {
            {TEducationKind::Education, "QRZXL", "全日制学历", "1"},
            {TEducationKind::Education, "ZZXL", "在职学历", "2"},
            {TEducationKind::Degree, "QRZXW", "全日制学位", "1"},
            {TEducationKind::Degree, "ZZXW", "在职学位", "2"},
        };
        for (const auto& c : cases) {
            // A new person for each case, because the row count of 1 below supposes an empty set
            // before Prepare.
            const Model model;
            TfrmEducation form(c.kind);
            form.Prepare(Model::BaseField(c.field));
            QCOMPARE(form.windowTitle(), QString::fromUtf8(c.caption));
            QCOMPARE(Model::Education().RowCount(), 1);
            QCOMPARE(Model::RowValue(0, "A0837"), std::string(c.category));
            QCOMPARE(Model::RowValue(0, "A0000"), std::string("P1"));
            for (TButtonEdit* box : form.findChildren<TButtonEdit*>()) {
                QCOMPARE(box->text(), QString());
            }
        }
    }

    // Prepare must settle on index 2: row 0 has the wrong category, row 1 the right one but an
    // empty education code. Going by the category alone would show 空行学校.
    void openingWithRowsShowsTheFirstOfTheCategory() {
        const Model model;
        Model::AddRow({{"A0837", "2"}, {"A0801B", "11"}, {"A0801A", "研究生"}});
        Model::AddRow({{"A0837", "1"}, {"A0801B", ""}, {"A0814", "空行学校"}});
        Model::AddRow({{"A0837", "1"},
                       {"A0801B", "21"},
                       {"A0801A", "大学本科"},
                       {"A0814", "北京大学"},
                       {"A0804", "19960901"}});
        TfrmEducation form(TEducationKind::Education);
        form.Prepare(Model::BaseField("QRZXL"));
        QCOMPARE(Model::Education().RowIndex(), 2);
        QCOMPARE(Box(form, "btn_A0801A").text(), QStringLiteral("大学本科"));
        QCOMPARE(Box(form, "btn_A0814").text(), QStringLiteral("北京大学"));
        QCOMPARE(Box(form, "btn_A0804").text(), QStringLiteral("19960901"));
        QVERIFY(!Box(form, "btn_A0801B").text().isEmpty());
        // A full-time row without an education is no education: a row is added beside it.
        Model::Education().ClearData(osmir::DeletedRows::Discard);
        // This row has a degree code but no education code. The dialog passes it over, so the
        // count goes from 1 to 2 and the new row, at index 1, is current.
        Model::AddRow({{"A0837", "1"}, {"A0802B", "2"}});
        TfrmEducation second(TEducationKind::Education);
        second.Prepare(Model::BaseField("QRZXL"));
        QCOMPARE(Model::Education().RowCount(), 2);
        QCOMPARE(Model::Education().RowIndex(), 1);
    }

    // Each entry of boxes is an object name and the text to put there, split at the equals sign.
    void checksInTheirOrder_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const int education = static_cast<int>(TEducationKind::Education);
        const int degree = static_cast<int>(TEducationKind::Degree);
        QTest::newRow("enrolment")
            << education << QStringList{"btn_A0804=1996133"}
            << QStringLiteral("入学时间输入不正确！") << QStringLiteral("btn_A0804");
        // A well-formed date that is refused all the same, unlike 1996133 above, which is a digit
        // short.
        QTest::newRow("graduation")
            << education << QStringList{"btn_A0807=20991231"}
            << QStringLiteral("毕业时间输入不正确！") << QStringLiteral("btn_A0807");
        // Equal dates are refused as well, although the message speaks of an enrolment later than
        // the graduation. The focus goes to the graduation box.
        QTest::newRow("same day") << education
                                  << QStringList{"btn_A0804=20000901", "btn_A0807=20000901"}
                                  << QStringLiteral("入学时间不能晚于毕业时间！")
                                  << QStringLiteral("btn_A0807");
        QTest::newRow("years") << education << QStringList{"btn_A0881=4年"}
                               << QStringLiteral("学制年限只能填写数字！")
                               << QStringLiteral("btn_A0881");
        QTest::newRow("conferral")
            << degree << QStringList{"btn_A0808=20991231"}
            << QStringLiteral("学位授予时间输入不正确！") << QStringLiteral("btn_A0808");
    }

    void checksInTheirOrder() {
        QFETCH(int, kind);
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        const Model model;
        const auto educationKind = static_cast<TEducationKind>(kind);
        TfrmEducation form(educationKind);
        form.Prepare(
            Model::BaseField(educationKind == TEducationKind::Education ? "QRZXL" : "QRZXW"));
        form.show();
        // Some text in the code box keeps OK on the path of the checks. With an emptied code it
        // asks about deleting the row instead, as emptiedEducationAskedYesDeletesTheRow shows.
        Box(form, educationKind == TEducationKind::Education ? QStringLiteral("btn_A0801B")
                                                             : QStringLiteral("btn_A0802B"))
            .setText(QStringLiteral("某"));
        for (const QString& entry : boxes) {
            const QStringList parts = entry.split(QLatin1Char('='));
            Box(form, parts.at(0)).setText(parts.at(1));
        }
        QVERIFY(!form.btnOKClick());
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        QCOMPARE(Prompter::Asked().front().caption, QStringLiteral("错误提示"));
        QCOMPARE(Prompter::Asked().front().text, message);
        QCOMPARE(form.focusWidget()->objectName(), focus);
        QVERIFY(form.isVisible());
        QVERIFY(!form.Confirmed());
        QCOMPARE(Model::BaseValue("QRZXL"), std::string("大学专科"));
    }

    // The base record takes the education's name as typed, and as its detail the school and the
    // major joined without a space: 北京大学 and 法学 give 北京大学法学.
    void savingWritesTheRowAndTheBaseRecord() {
        const Model model;
        TfrmEducation form(TEducationKind::Education);
        form.Prepare(Model::BaseField("QRZXL"));
        // What the picker does for the education code.
        osmir::TFieldInfo& code = Model::Education().FieldByName("A0801B");
        code.SetValue("21");
        code.ShowInControl();
        // Showing the code has already put a name into this box. The test types over it, and the
        // typed name is the one that reaches the base record.
        QVERIFY(!Box(form, "btn_A0801A").text().isEmpty());
        Box(form, "btn_A0801A").setText(QStringLiteral("大学本科"));
        Box(form, "btn_A0814").setText(QStringLiteral("北京大学"));
        Box(form, "btn_A0824").setText(QStringLiteral("法学"));
        Box(form, "btn_A0804").setText(QStringLiteral("19960901"));
        Box(form, "btn_A0807").setText(QStringLiteral("20000701"));
        Box(form, "btn_A0881").setText(QStringLiteral("4"));
        QVERIFY(form.btnOKClick());
        QVERIFY(form.Confirmed());
        QCOMPARE(Prompter::Asked().size(), std::size_t{0});
        QCOMPARE(Model::BaseValue("QRZXL"), std::string("大学本科"));
        QCOMPARE(Model::BaseValue("QRZXLXX"), std::string("北京大学法学"));
        QVERIFY(Model::Education().IsRowUnchanged());
        // The last four values were not typed; the dialog fills them itself. For full-time study
        // A0831 is 1 and A0838 is 0.
        const Values expected = {{"A0801B", "21"},  {"A0801A", "大学本科"}, {"A0814", "北京大学"},
                                 {"A0824", "法学"}, {"A0804", "19960901"},  {"A0881", "4"},
                                 {"A0899", "1"},    {"A0831", "1"},         {"A0838", "0"},
                                 {"A0837", "1"}};
        for (const auto& [field, value] : expected) {
            QCOMPARE(Model::RowValue(0, field), value);
        }
    }

    // For in-service study A0832 is 0 and A0839 is 1, the reverse of A0831 and A0838 in the
    // full-time education above. No major is typed, so the detail is the school alone.
    void savingTheInServiceDegreeMarksItsFlags() {
        const Model model;
        TfrmEducation form(TEducationKind::Degree);
        form.Prepare(Model::BaseField("ZZXW"));
        osmir::TFieldInfo& code = Model::Education().FieldByName("A0802B");
        code.SetValue("2");
        code.ShowInControl();
        Box(form, "btn_A0802A").setText(QStringLiteral("硕士"));
        Box(form, "btn_A0814").setText(QStringLiteral("中央党校"));
        QVERIFY(form.btnOKClick());
        QCOMPARE(Model::BaseValue("ZZXW"), std::string("硕士"));
        QCOMPARE(Model::BaseValue("ZZXWXX"), std::string("中央党校"));
        QCOMPARE(Model::RowValue(0, "A0898"), std::string("1"));
        QCOMPARE(Model::RowValue(0, "A0832"), std::string("0"));
        QCOMPARE(Model::RowValue(0, "A0839"), std::string("1"));
    }

    // OK is pressed twice on the same emptied code, and the answers are taken in the order they
    // were added. No keeps the row and returns false; Yes deletes it and returns true.
    void emptiedEducationAskedYesDeletesTheRow() {
        const Model model;
        Model::AddRow({{"A0837", "1"}, {"A0801B", "31"}, {"A0801A", "大学专科"}});
        Prompter::AddAnswer(PromptAnswer::No());
        Prompter::AddAnswer(PromptAnswer::Yes());
        TfrmEducation form(TEducationKind::Education);
        form.Prepare(Model::BaseField("QRZXL"));
        osmir::TFieldInfo& code = Model::Education().FieldByName("A0801B");
        code.SetValue({});
        code.ShowInControl();
        QVERIFY(!form.btnOKClick());
        QCOMPARE(Model::Education().RowCount(), 1);
        QCOMPARE(Model::BaseValue("QRZXL"), std::string("大学专科"));
        QVERIFY(form.btnOKClick());
        QCOMPARE(Prompter::Asked().size(), std::size_t{2});
        QCOMPARE(Prompter::Asked().back().text,
                 QStringLiteral("没有输入学历，将删除当前学历记录，您确定要删除吗？"));
        // The row has to stay away after this call, which shows that the deletion is not a pending
        // change that could still be undone.
        Model::Education().CancelChanges();
        QCOMPARE(Model::Education().RowCount(), 0);
        QCOMPARE(Model::BaseValue("QRZXL"), std::string());
        QCOMPARE(Model::BaseValue("QRZXLXX"), std::string());
        for (TButtonEdit* box : form.findChildren<TButtonEdit*>()) {
            QCOMPARE(box->text(), QString());
        }
    }

    // A school typed without touching the code brings up no question: Cancel closes at once, the
    // typed text is dropped, and the row and the base record stay as they were.
    void closingUnchangedWritesNothing() {
        const Model model;
        Model::AddRow({{"A0837", "1"}, {"A0801B", "31"}, {"A0801A", "大学专科"}});
        osmir::ui::TFmDip editor;
        // Execute blocks in the dialog's event loop, so the first function acts on the form while
        // the second is still running. A check that fails in a lambda leaves just that lambda.
        const osmir::test::ModalVisit visit = osmir::test::WhileModal<TfrmEducation>(
            [](TfrmEducation& form) {
                Box(form, "btn_A0814").setText(QStringLiteral("未存学校"));
                Click(form, "btnCancel");
            },
            [&editor] { QVERIFY(!editor.Execute(Model::BaseField("QRZXL"))); });
        QVERIFY(visit.opened);
        QVERIFY(!visit.leftOpen);
        QCOMPARE(Prompter::Asked().size(), std::size_t{0});
        QCOMPARE(Model::BaseValue("QRZXL"), std::string("大学专科"));
        QCOMPARE(Model::BaseValue("QRZXLXX"), std::string("某专科学校会计"));
        QCOMPARE(Model::RowValue(0, "A0814"), std::string());
    }

    // Prepare has added a row, since the person had none. Picking a code makes Cancel ask, and No
    // must take that row away again, from a count of 1 back to 0.
    void closingWithAPickAnsweredNoDropsTheNewRow() {
        const Model model;
        Prompter::AddAnswer(PromptAnswer::No());
        TfrmEducation form(TEducationKind::Education);
        form.Prepare(Model::BaseField("ZZXL"));
        form.show();
        osmir::TFieldInfo& code = Model::Education().FieldByName("A0801B");
        code.SetValue("21");
        code.ShowInControl();
        Click(form, "btnCancel");
        QVERIFY(!form.isVisible());
        QVERIFY(!form.Confirmed());
        QCOMPARE(Model::Education().RowCount(), 0);
        QCOMPARE(Model::BaseValue("ZZXL"), std::string());
    }

    // Yes makes Cancel try to save. The conferral date is refused, yet the window closes,
    // unconfirmed and with the base record untouched. Two prompts are recorded but one answer is
    // enough, as the error message takes none from the script.
    void degreeClosesAfterYesEvenWhenRefused() {
        const Model model;
        Prompter::AddAnswer(PromptAnswer::Yes());
        TfrmEducation form(TEducationKind::Degree);
        form.Prepare(Model::BaseField("QRZXW"));
        form.show();
        osmir::TFieldInfo& code = Model::Education().FieldByName("A0802B");
        code.SetValue("2");
        code.ShowInControl();
        Box(form, "btn_A0808").setText(QStringLiteral("20991231"));
        Click(form, "btnCancel");
        QVERIFY(!form.isVisible());
        QVERIFY(!form.Confirmed());
        QCOMPARE(Prompter::Asked().size(), std::size_t{2});
        QCOMPARE(Prompter::Asked().back().text, QStringLiteral("学位授予时间输入不正确！"));
        QCOMPARE(Model::BaseValue("QRZXW"), std::string());
    }

    // The names are asked for in all lower and all upper case, unlike the class names, and must be
    // found either way. The created dialog is a temporary that lives until the comparison is done.
    void theRegistryCreatesEachKind() {
        const Model model;
        osmir::TFactory factory;
        osmir::ui::RegisterPostAndEducationDialogs(factory);
        QVERIFY(dynamic_cast<osmir::ui::TFmDip*>(factory.FindEditor("tfmdip")->create().get()) !=
                nullptr);
        QVERIFY(dynamic_cast<osmir::ui::TfmDeg*>(factory.FindEditor("TFMDEG")->create().get()) !=
                nullptr);
    }
};

QTEST_MAIN(FrmEducationTest)
#include "frmeducation_test.moc"
