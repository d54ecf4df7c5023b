// The record dialogs' strip in the registration window, on a program folder with synthetic
// persons: its edits bound to the base record's summary fields with mnemonics, every dialog the
// program registers opening from it, a dialog opened from it sees the posts as the sheet shows
// them (typed, not yet saved), the sheet shows what the dialog saved and the person is unsaved,
// a dialog closed unchanged leaves the person saved, and the save stores what the dialog
// changed, the assessments kept.
#include "app/startup.h"
#include "base/clock.h"
#include "base/ui/prompter.h"
#include "datamodule/dtmsql.h"
#include "datamodule/programmodel.h"
#include "edit/registrationsheet.h"
#include "edit/ui/frmduty.h"
#include "edit/ui/frmeducation.h"
#include "edit/ui/gwyinfoform.h"
#include "edit/ui/postandeducationdialogs.h"
#include "edit/ui/recordeditorstrip.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/factory.h"
#include "model/fieldinfo.h"
#include "model/opencodestru.h"
#include "model/psnstru.h"
#include "model/ui/buttonedit.h"
#include "sqlite/sqlitetable.h"
#include "support/modalwindow.h"
#include "support/scratchdatabase.h"
#include "support/tempprogramfolder.h"
#include "syntheticdata.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <string>

using osmir::ui::Prompter;
using osmir::ui::TButtonEdit;
using osmir::ui::TfrmDuty;
using osmir::ui::TFrmGwyInfo;

namespace {

// The generator and the program's clock both get this date, so results that depend on today are
// the same whenever the tests run.
constexpr osmir::CivilDate kToday{2025, 12, 31};

// The fixed seed yields the same persons on every run. The tests look for a person with two posts
// and one with two assessments, so a new seed or smaller counts must still leave such persons.
osmir::synthetic::SyntheticOptions SmallSynthetic() {
    osmir::synthetic::SyntheticOptions options;
    options.seed = 11;
    options.persons = 8;
    options.units = 10;
    options.person.today = kToday;
    return options;
}

// Which dialogs the registry holds: the three of this strip's own tests, or every dialog the
// program registers at its start.
enum class Dialogs { PostsAndEducation, OfTheProgram };

// The folder is declared first and so destroyed last, after the model and the window that work on
// its files.
struct Registration {
    osmir::test::TempProgramFolder folder;
    std::unique_ptr<osmir::TProgramModel> model;
    std::unique_ptr<TFrmGwyInfo> window;

    // The order matters: the clock is fixed before anything is generated, the database is written
    // before the model starts on it, and the window comes last.
    explicit Registration(Dialogs dialogs = Dialogs::PostsAndEducation) {
        osmir::Clock::SetFixedToday(kToday);
        {
            // The block ends the scratch database's life before the model starts on the same file.
            const osmir::synthetic::SyntheticData data(SmallSynthetic(),
                                                       folder.Paths().CodeTableFile());
            osmir::test::ScratchDatabase db(folder.Paths().DatabaseFile());
            osmir::synthetic::WriteSyntheticDatabase(data, db.Module(), osmir::CurrentPsnStru());
        }
        if (dialogs == Dialogs::OfTheProgram) {
            model = osmir::app::StartProgram(folder.Paths());
        } else {
            model = osmir::StartProgramModel(folder.Paths());
            // This branch registers the post and education dialogs itself, which leaves the
            // strip's other fields without one.
            osmir::ui::RegisterPostAndEducationDialogs(osmir::EditorFactory());
        }
        // Made once the model runs and the dialogs are registered, because it is handed the
        // model's database module and code tables.
        window = std::make_unique<TFrmGwyInfo>(folder.Paths(), osmir::dtmSQL(), osmir::CodeTables(),
                                               nullptr);
    }
    // The window goes before the model whose module it was given, and the clock is released only
    // when neither is left to read it. The folder follows by itself after this body.
    ~Registration() {
        window.reset();
        model.reset();
        osmir::Clock::SetFixedToday(std::nullopt);
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    static osmir::TSQLiteDatabase& Database() { return osmir::dtmSQL().Database(); }
    // Ordering by A0000 with a limit of one makes the pick repeatable: the lowest key among the
    // persons with at least that many rows in A02.
    static std::string PersonWithPosts(int posts) {
        return Database().QueryText("select A0000 from A02 group by A0000 having count(*) >= " +
                                    std::to_string(posts) + " order by A0000 limit 1");
    }
    // Counts in the database and not in the sheet, so a test can tell what is stored from what is
    // only typed. The condition is SQL appended after the person's; the default 1 holds for every
    // row and counts them all.
    static int StoredPosts(const std::string& person, const std::string& where = "1") {
        return static_cast<int>(
            Database()
                .Query("select count(*) from A02 where A0000 = '" + person + "' and " + where)
                ->Int64(0));
    }

    osmir::edit::TRegistrationSheet& Form() const { return window->Form(); }
    // Dereferences the strip's answer unchecked, so the field must be one the strip has. The first
    // test checks that every name in Fields() gives an edit.
    TButtonEdit& StripEdit(std::string_view field) const {
        return *window->RecordEditors().Edit(field);
    }
};

// The name is the widget's object name. findChild gives null when no TButtonEdit below the form
// bears it, so a renamed control fails here at the dereference.
TButtonEdit& Box(const QWidget& form, const char* name) {
    return *form.findChild<TButtonEdit*>(QString::fromLatin1(name));
}

} // namespace

class RecordEditorStripTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, so each starts with a script of its own and an
    // empty list of questions asked.
    void init() { Prompter::StartScript(); }
    // Runs after each test function. An answer that was queued and not used would mean an expected
    // question was not asked, and fails the test.
    void cleanup() {
        QCOMPARE(Prompter::UnusedAnswers(), std::size_t{0});
        Prompter::StopScript();
    }

    void theStripOffersTheRegisteredDialogs() {
        const Registration registration;
        auto& strip = registration.window->RecordEditors();
        QCOMPARE(strip.parentWidget(), registration.window.get());
        for (const std::string_view field : osmir::ui::TRecordEditorStrip::Fields()) {
            TButtonEdit* edit = strip.Edit(field);
            QVERIFY(edit != nullptr);
            QVERIFY(edit->isReadOnly());
            // Only these fields have a dialog in the fixture's default mode. NDKHJG, for one, must
            // be disabled with its button hidden here, although its dialog opens when the whole
            // program is started.
            const bool registered =
                field == "A0192" || field.starts_with("QRZ") || field.starts_with("ZZX");
            QCOMPARE(edit->isEnabled(), registered);
            QCOMPARE(edit->IsButtonVisible(), registered);
        }
        // Each edit has a label with a mnemonic that reaches it.
        int labelled = 0;
        for (const QLabel* label : strip.findChildren<QLabel*>()) {
            QVERIFY(label->text().contains(QLatin1Char('&')));
            // The cast gives null both for a label without a buddy and for one whose buddy is
            // another kind of widget, so either fails.
            QVERIFY(qobject_cast<TButtonEdit*>(label->buddy()) != nullptr);
            ++labelled;
        }
        // Without this count the loop would pass on a strip with no labels at all.
        QCOMPARE(labelled, static_cast<int>(osmir::ui::TRecordEditorStrip::Fields().size()));
    }

    void everyDialogTheProgramRegistersOpensFromTheStrip() {
        const Registration registration(Dialogs::OfTheProgram);
        registration.window->OpenPerson(Registration::PersonWithPosts(1));
        int offered = 0;
        for (const std::string_view field : osmir::ui::TRecordEditorStrip::Fields()) {
            TButtonEdit& edit = registration.StripEdit(field);
            if (!edit.isEnabled()) {
                continue;
            }
            ++offered;
            // The second function opens the dialog and the first is handed it while it is up.
            // Rejecting it at once lets the loop go on to the next field.
            const osmir::test::ModalVisit visit = osmir::test::WhileModal<QDialog>(
                [](QDialog& dialog) { dialog.reject(); }, [&edit] { edit.Button()->click(); });
            QVERIFY2(visit.opened, std::string(field).c_str());
            QVERIFY2(!visit.leftOpen, std::string(field).c_str());
        }
        // The loop passes over disabled edits silently; this count is what fails when a field of
        // the strip has no dialog in the full program.
        QCOMPARE(offered, static_cast<int>(osmir::ui::TRecordEditorStrip::Fields().size()));
        // Rejecting an untouched dialog must not raise a question.
        QCOMPARE(Prompter::Asked().size(), std::size_t{0});
    }

    void anAssessmentSavedFromTheStripKeepsTheStoredAssessments() {
        const Registration registration(Dialogs::OfTheProgram);
        // Two assessments are needed at least: with a single one, a save that kept just the row
        // shown in the dialog would go unnoticed.
        const std::string person = Registration::Database().QueryText(
            "select A0000 from A61 group by A0000 having count(*) >= 2 order by A0000 limit 1");
        QVERIFY(!person.empty());
        registration.window->OpenPerson(person);
        const std::string stored = Registration::Database().QueryText(
            "select count(*) from A61 where A0000 = '" + person + "'");
        const osmir::test::ModalVisit visit = osmir::test::WhileModal<QDialog>(
            [](QDialog& dialog) {
                // Several dialogs can open from the strip, so the object name proves that this
                // field opened its own. A failure here returns from the lambda only, not from the
                // test.
                QCOMPARE(dialog.objectName(), QStringLiteral("frmKHJG"));
                dialog.findChild<QPushButton*>(QStringLiteral("rzbtn1"))->click();
            },
            [&registration] { registration.StripEdit("NDKHJG").Button()->click(); });
        QVERIFY(visit.opened);
        osmir::edit::TRegistrationSheet& form = registration.Form();
        osmir::TCommonStru& base = *osmir::CurrentPsnStru().FindSet("A01");
        // Moves to the set's first record before its field is read below.
        base.First();
        // After the dialog the same value must stand in three places: the sheet's cell, the field
        // of the record in memory and the strip's edit.
        QCOMPARE(form.GetCellTextByName("NDKHJG"), base.FieldByName("NDKHJG").GetValue());
        QCOMPARE(registration.StripEdit("NDKHJG").text(),
                 QString::fromStdString(base.FieldByName("NDKHJG").GetValue()));
        QVERIFY(form.Save());
        QCOMPARE(Registration::Database().QueryText("select count(*) from A61 where A0000 = '" +
                                                    person + "'"),
                 stored);
    }

    void thePostsDialogSeesTheSheetAndTheSheetWhatItSaved() {
        const Registration registration;
        // One post is typed into the sheet and another is changed in the dialog, so the person
        // needs two.
        const std::string person = Registration::PersonWithPosts(2);
        QVERIFY(!person.empty());
        registration.window->OpenPerson(person);
        const int stored = Registration::StoredPosts(person);
        QCOMPARE(registration.StripEdit("A0192").text(),
                 QString::fromStdString(registration.Form().GetCellTextByName("A0192")));
        // Typed into the sheet and not saved.
        registration.Form().SetCellTextByName("A0245_1", "乙字第2号");

        int linesShown = 0;
        QString typedShown;
        QString dutyText;
        const osmir::test::ModalVisit visit = osmir::test::WhileModal<TfrmDuty>(
            [&](TfrmDuty& dialog) {
                // The findings are kept in locals and compared after the visit. A failed check in
                // here would leave the lambda before the dialog is cancelled.
                linesShown =
                    dialog.findChild<QTableWidget*>(QStringLiteral("rzstrngrd1"))->rowCount();
                dialog.SelectLine(1);
                typedShown = Box(dialog, "btn_A0245").text();
                // The other post is changed, so that both texts have to survive: the one typed in
                // the sheet and the one entered here.
                dialog.SelectLine(0);
                Box(dialog, "btn_A0245").setText(QStringLiteral("丙字第3号"));
                dialog.rzbtnOKClick();
                // Read after the OK, which leaves the dialog open, so this is the duty text that
                // the sheet and the strip must show.
                dutyText = Box(dialog, "btn_DutyName").text();
                dialog.rzbtnCancelClick();
            },
            [&] { registration.StripEdit("A0192").Button()->click(); });
        QVERIFY(visit.opened);
        QVERIFY(!visit.leftOpen);
        QCOMPARE(Prompter::Asked().size(), std::size_t{0});
        QCOMPARE(linesShown, stored);
        QCOMPARE(typedShown, QStringLiteral("乙字第2号"));

        osmir::edit::TRegistrationSheet& form = registration.Form();
        // The dialog's OK reaches the sheet and not yet the database, so the person counts as
        // changed until the save below.
        QVERIFY(!form.Saved());
        QCOMPARE(form.GetCellTextByName("A0245_0"), std::string("丙字第3号"));
        QCOMPARE(form.GetCellTextByName("A0245_1"), std::string("乙字第2号"));
        QCOMPARE(QString::fromStdString(form.GetCellTextByName("A0192")), dutyText);
        QCOMPARE(registration.StripEdit("A0192").text(), dutyText);

        // The save stores it.
        Prompter::StopScript();
        Prompter::StartScript();
        QVERIFY(form.Save());
        QCOMPARE(Registration::StoredPosts(person), stored);
        // Exactly one post may hold each text: none would mean a lost change, two that it spread
        // to the other post.
        QCOMPARE(Registration::StoredPosts(person, "A0245 = '丙字第3号'"), 1);
        QCOMPARE(Registration::StoredPosts(person, "A0245 = '乙字第2号'"), 1);
    }

    void anEducationDialogClosedUnchangedLeavesThePersonSaved() {
        const Registration registration;
        const std::string person = Registration::PersonWithPosts(1);
        registration.window->OpenPerson(person);
        const std::string rows = Registration::Database().QueryText(
            "select count(*) from A08 where A0000 = '" + person + "'");
        for (const auto& [field, caption] :
             {std::pair{"QRZXL", "全日制学历"}, std::pair{"ZZXW", "在职学位"}}) {
            const std::string before = registration.Form().GetCellTextByName(field);
            // The bindings are copied into captures of their own, so the lambdas do not depend on
            // capturing a structured binding.
            const osmir::test::ModalVisit visit = osmir::test::WhileModal<osmir::ui::TfrmEducation>(
                [caption = caption](osmir::ui::TfrmEducation& dialog) {
                    // Both fields open the same dialog class; the title tells which category it
                    // was opened for.
                    QCOMPARE(dialog.windowTitle(), QString::fromUtf8(caption));
                    dialog.btnCancelClick();
                },
                [&registration, field = field] {
                    // Enter in the edit opens its dialog as its button does.
                    QTest::keyClick(&registration.StripEdit(field), Qt::Key_Return);
                });
            QVERIFY(visit.opened);
            QVERIFY(!visit.leftOpen);
            QVERIFY(registration.Form().Saved());
            QCOMPARE(registration.Form().GetCellTextByName(field), before);
            // No row of the category was left behind in the sheet.
            const std::string shownRow = "A0837_" + rows;
            // The stored rows count from zero, so with three of them the sheet fills A0837_0 to
            // A0837_2, and an added row would show in A0837_3.
            QCOMPARE(registration.Form().GetCellTextByName(shownRow), std::string());
        }
    }

    void anEducationSavedInTheDialogShowsInTheSheet() {
        const Registration registration;
        registration.window->OpenPerson(Registration::PersonWithPosts(1));
        const osmir::test::ModalVisit visit = osmir::test::WhileModal<osmir::ui::TfrmEducation>(
            [](osmir::ui::TfrmEducation& dialog) {
                // What the picker does for the education code.
                osmir::TFieldInfo& code =
                    osmir::CurrentPsnStru().FindSet("A08")->FieldByName("A0801B");
                // The code is set in the field and then shown in its control, because the edits
                // filled below carry only the texts.
                code.SetValue("21");
                code.ShowInControl();
                Box(dialog, "btn_A0801A").setText(QStringLiteral("大学本科"));
                Box(dialog, "btn_A0814").setText(QStringLiteral("北京大学"));
                Box(dialog, "btn_A0824").setText(QStringLiteral("法学"));
                QVERIFY(dialog.btnOKClick());
            },
            [&] { registration.StripEdit("ZZXL").Button()->click(); });
        QVERIFY(visit.opened);
        osmir::edit::TRegistrationSheet& form = registration.Form();
        QVERIFY(!form.Saved());
        QCOMPARE(form.GetCellTextByName("ZZXL"), std::string("大学本科"));
        // School and subject are joined without a separator: 北京大学 and 法学 give 北京大学法学.
        QCOMPARE(form.GetCellTextByName("ZZXLXX"), std::string("北京大学法学"));
        QCOMPARE(registration.StripEdit("ZZXL").text(), QStringLiteral("大学本科"));
    }
};

// Supplies the main function with a QApplication. The moc output is included after it because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(RecordEditorStripTest)
#include "recordeditorstrip_test.moc"
