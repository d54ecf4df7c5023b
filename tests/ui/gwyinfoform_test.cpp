// The registration window on a program folder with synthetic persons and the shipped template:
// its buttons, a person with two posts, a new person's defaults stored, a refused save, closing
// with changes answered each way, Escape, the status line following the current cell, moving
// between listed persons, cancelling in the add state, the resume typed into its editor and laid
// into its cell, pasting into it, the wheel, a photo chosen on the photo cell, the code picker
// behind a code cell, a cell made current from outside, and the Excel exports with their
// progress window.
#include "base/clock.h"
#include "base/fileio.h"
#include "base/ui/prompter.h"
#include "datamodule/dtmsql.h"
#include "datamodule/programmodel.h"
#include "edit/cellindex.h"
#include "edit/registrationsheet.h"
#include "edit/sheet.h"
#include "edit/ui/gwyinfoform.h"
#include "edit/ui/sheetview.h"
#include "exchange/ui/progressdisplay.h"
#include "model/commonstru.h"
#include "model/currentpsnstru.h"
#include "model/fieldinfo.h"
#include "model/opencodestru.h"
#include "model/ui/codetreedialog.h"
#include "sqlite/sqlitetable.h"
#include "support/modalwindow.h"
#include "support/scratchdatabase.h"
#include "support/tempprogramfolder.h"
#include "syntheticdata.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using osmir::edit::TRegistrationSheet;
using osmir::ui::PromptAnswer;
using osmir::ui::Prompter;
using osmir::ui::PromptRecord;
using osmir::ui::TFrmGwyInfo;

namespace {

// One date for the program's clock and for the generated persons, so that the results do not hang
// on the day the tests run.
constexpr osmir::CivilDate kToday{2025, 12, 31};
const QString kLeaveQuestion = QStringLiteral("当前人员信息已经被修改，您是否保存？");
const QString kSaved = QStringLiteral("保存成功！");

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The seed is constant, so the options do not vary between runs. Two tests take the first three
// ids, so the number of persons must not fall below three.
osmir::synthetic::SyntheticOptions SmallSynthetic() {
    osmir::synthetic::SyntheticOptions options;
    options.seed = 11;
    options.persons = 6;
    options.units = 10;
    options.person.today = kToday;
    return options;
}

// What was asked or shown, as "caption|text".
QStringList Prompts() {
    QStringList prompts;
    for (const PromptRecord& record : Prompter::Asked()) {
        prompts << record.caption + QLatin1Char('|') + record.text;
    }
    return prompts;
}

QString Prompt(const QString& caption, const QString& text) {
    return caption + QLatin1Char('|') + text;
}

// The progress window as an export feeds it: its texts, ranges and the values of its gauge,
// each with whether the window was shown and application-modal then.
class RecordingProgress final : public osmir::ui::TProgressDisplay {
public:
    struct Step {
        int value;
        bool shownModal;
    };

    // Hands out the widget itself: showing it, making it modal and hiding it is up to the export,
    // since nothing in this class does so.
    QWidget& Window() override { return window_; }
    void SetText(const QString& text) override { texts << text; }
    void SetRange(int minimum, int maximum) override { ranges.emplace_back(minimum, maximum); }
    // Notes the window's state at the moment of the call. By the time a test looks, the export is
    // over and the window hidden again.
    void SetProgress(int progress) override {
        steps.push_back(
            {progress, window_.isVisible() && window_.windowModality() == Qt::ApplicationModal});
    }

    bool Visible() const { return window_.isVisible(); }

    QStringList texts;
    std::vector<std::pair<int, int>> ranges;
    std::vector<Step> steps;

private:
    QWidget window_;
};

// A program folder whose database holds a few synthetic persons, the program model on it and
// the window with its progress window.
struct Registration {
    // The order matters: the window is given the folder's paths and the address of progress, so
    // both are declared before it and outlive it.
    osmir::test::TempProgramFolder folder;
    std::unique_ptr<osmir::TProgramModel> model;
    RecordingProgress progress;
    std::unique_ptr<TFrmGwyInfo> window;

    // The date is fixed first, then the database is filled, then the program model is started on
    // it. The window comes last, built on dtmSQL() and CodeTables().
    Registration() {
        osmir::Clock::SetFixedToday(kToday);
        {
            // The objects that write the database are destroyed at the end of this block, before
            // the program model is started on the same file.
            const osmir::synthetic::SyntheticData data(SmallSynthetic(),
                                                       folder.Paths().CodeTableFile());
            osmir::test::ScratchDatabase db(folder.Paths().DatabaseFile());
            osmir::synthetic::WriteSyntheticDatabase(data, db.Module(), osmir::CurrentPsnStru());
        }
        model = osmir::StartProgramModel(folder.Paths());
        window = std::make_unique<TFrmGwyInfo>(folder.Paths(), osmir::dtmSQL(), osmir::CodeTables(),
                                               &progress);
    }
    // The window goes before the model it works on. The clock is released last, so that the fixed
    // date does not carry over to what runs next.
    ~Registration() {
        window.reset();
        model.reset();
        osmir::Clock::SetFixedToday(std::nullopt);
    }
    // The window keeps the address of progress, so a Registration must stay where it was built.
    // Declaring these two also rules out moving it.
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    // The connection of the running program model, so a test reads what the window itself has
    // stored. Although static, it needs a live Registration.
    static osmir::TSQLiteDatabase& Database() { return osmir::dtmSQL().Database(); }

    // Sorted by key, so front() gives the same person to each test that uses it, and the first
    // three ids make a stable list.
    static std::vector<std::string> PersonIds() {
        std::vector<std::string> ids;
        for (const auto table = Database().Query("select A0000 from A01 order by A0000");
             !table->Eof(); table->MoveNext()) {
            ids.push_back(table->RawText(0));
        }
        return ids;
    }
    // The first person, by key, whose record holds a photo.
    static std::string PersonWithPhoto() {
        return Database().QueryText(
            "select A0000 from A57 where length(A5701) > 0 order by A0000 limit 1");
    }
    // The person's id is bound as a parameter and must be set before Query runs. Table and field
    // names cannot be bound, so they are put into the text. A missing row gives an empty string,
    // the same as an empty value.
    static std::string Stored(const std::string& table, const std::string& field,
                              const std::string& personId) {
        Database().SetTextParam(":A0000", personId);
        // The whole value, photo bytes with their zero bytes too.
        const auto row =
            Database().Query("select " + field + " from " + table + " where A0000 = :A0000");
        return row->Eof() ? std::string() : row->RawText(0);
    }

    // Const covers the pointer here, not the window behind it, which is why tests can hold a const
    // Registration and still edit its sheet.
    TRegistrationSheet& Form() const { return window->Form(); }
    // Searches the window's children by type and object name. A wrong name ends the run and is
    // named in the message, so the result is not null.
    template <typename T> T* Find(const QString& name) const {
        T* child = window->findChild<T*>(name);
        if (child == nullptr) {
            qFatal("no child %s", qPrintable(name));
        }
        return child;
    }
    QPushButton* Button(const char* name) const {
        return Find<QPushButton>(QString::fromLatin1(name));
    }
    QString StatusLine() const { return Find<QLabel>(QStringLiteral("rzPbottom"))->text(); }
    QTextEdit* ResumeEditor() const { return Find<QTextEdit>(QStringLiteral("edtJL")); }
    std::string CurrentCellName() const {
        const osmir::edit::TSheet& sheet = Form().Sheet();
        return sheet.GetCellName(sheet.GetCurrentCol(), sheet.GetCurrentRow());
    }

    // The window shown and active, as the main window opens it.
    bool ShowActive() const {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }
    // The person renamed in the sheet as typing would.
    void Rename(const std::string& name) const {
        // No key reaches the view here, so the changed mark that typing would leave is set by
        // hand.
        Form().SetCellTextByName("A0101", name);
        Form().MarkChanged();
    }
    // The fields a new person needs to pass the save's checks.
    void FillNewPerson(const std::string& name) const {
        // Digits seven to fourteen of A0184 repeat the date in A0107, 19850315. Keep the two in
        // step when changing either.
        Form().SetCellTextByName("A0101", name);
        Form().SetCellTextByName("A0107", "19850315");
        Form().SetCellTextByName("A0184", "110101198503150012");
        Form().MarkChanged();
    }
    // The resume editor opened the way a user opens it: the resume cell made current and its
    // in-place edit started.
    bool OpenResumeEditor() const {
        const auto cell = Form().Index().Find("JL");
        if (!cell.has_value()) {
            return false;
        }
        // StartEdit works on the current cell, so the cursor has to be moved first.
        window->MoveToCell("JL");
        window->View().StartEdit();
        return !ResumeEditor()->isHidden();
    }
};

} // namespace

// Qt Test runs the tests in the order declared here. The definitions stand outside the class and
// follow a different order.
class GwyInfoFormTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Prompter::StartScript(); }
    void cleanup() {
        QCOMPARE(Prompter::UnusedAnswers(), std::size_t{0});
        Prompter::StopScript();
    }

    void theWindowCarriesItsButtonsCaptionsAndPanels();
    void aPersonWithTwoPostsShowsTwoPostRows();
    void aNewPersonStoresTheDefaultsShown();
    void aRefusedSaveStoresNothingAndPutsTheCursorOnItsCell();
    void closingAChangedPersonAsksFirst_data();
    void closingAChangedPersonAsksFirst();
    void escapeEndsTheEditBeforeItCloses();
    void theStatusLineFollowsTheCurrentCell();
    void nextStopsAtTheLastPersonAndASavedNewPersonJoinsTheList();
    void cancellingInTheAddStateStartsAFreshPerson();
    void aResumeTypedIntoTheEditorIsLaidIntoItsCell();
    void pastingTakesTheClipboardsPlainText();
    void theWheelHidesTheResumeEditorKeepingItsText();
    void aPhotoChosenOnThePhotoCellIsStoredWithItsFileBytes();
    void theCodePickerClearsACodeCellOrLeavesItWhenCancelled();
    void aCellNamedFromOutsideBecomesCurrentAndFramed();
    void theExcelButtonSavesTheWorkbookWhereChosenOrNothingWhenCancelled();
    void theExcelExportsShowTheirProgress_data();
    void theExcelExportsShowTheirProgress();
    void thePrintButtonsPrintThePersonAsLastLoaded();
};

// The forms print what the document holds: a name typed into the sheet but not saved is not
// on them.
void GwyInfoFormTest::thePrintButtonsPrintThePersonAsLastLoaded() {
    const Registration registration;
    const std::string id = Registration::PersonIds().front();
    std::vector<std::pair<osmir::ui::TGwyPrintForm, std::string>> printed;
    // The callback takes the place of real printing and reads the name from the person's document
    // at the moment of the click; First() puts the set on its row before the field is read. It is
    // given before the clicks because the print buttons are disabled without it, and a click on a
    // disabled button does nothing.
    registration.window->SetPrinting([&printed](osmir::ui::TGwyPrintForm form) {
        osmir::TCommonStru& person = *osmir::CurrentPsnStru().FindSet("A01");
        person.First();
        printed.emplace_back(form, person.FieldByName("A0101").GetValue());
    });
    registration.window->OpenPerson(id);
    QVERIFY(registration.ShowActive());
    // The name as loaded, read before the sheet is changed. Both printed names must equal it, not
    // the one set next.
    const std::string stored = registration.Form().GetCellTextByName("A0101");
    registration.Form().SetCellTextByName("A0101", "改过的名字");
    registration.Form().MarkChanged();
    registration.Button("btn_Preview")->click();
    registration.Button("RzBitBtn1")->click();
    // One call for each button, in the order of the clicks: btn_Preview prints the appointment
    // form, RzBitBtn1 the registration form.
    QCOMPARE(printed.size(), std::size_t{2});
    QVERIFY(printed[0].first == osmir::ui::TGwyPrintForm::Appointment);
    QVERIFY(printed[1].first == osmir::ui::TGwyPrintForm::Registration);
    QCOMPARE(printed[0].second, stored);
    QCOMPARE(printed[1].second, stored);
}

void GwyInfoFormTest::theWindowCarriesItsButtonsCaptionsAndPanels() {
    const Registration registration;
    TFrmGwyInfo& window = *registration.window;
    QCOMPARE(window.windowTitle(), QStringLiteral("公务员信息维护"));
    QVERIFY(window.isModal());
    QVERIFY(window.windowState().testFlag(Qt::WindowMaximized));
    QCOMPARE(window.View().objectName(), QStringLiteral("Cell1"));

    struct ButtonCase {
        const char* name;
        QString caption;
        bool enabled;
    };
    // Left to right; the print buttons work once the program gives its printing.
    const std::vector<ButtonCase> cases = {
        {"btnUp", QStringLiteral("上一位(&P)"), true},
        {"btnDown", QStringLiteral("下一位(&N)"), true},
        {"rzadd", QStringLiteral("增加(&A)"), true},
        {"rzsave", QStringLiteral("保存(&S)"), true},
        {"RzBitBtn3", QStringLiteral("取消(&C)"), true},
        {"RzExcel", QStringLiteral("导出Excel(&E)"), true},
        {"btn_Preview", QStringLiteral("打印干部任免表(&R)"), true},
        {"RzBitBtn1", QStringLiteral("打印公务员登记表(&J)"), true},
        {"RzBitBtn4", QStringLiteral("关闭(&Q)"), true},
    };
    // The two print buttons are off until printing is given. The function passed below does
    // nothing, which is enough to turn them on.
    QVERIFY(!registration.Button("btn_Preview")->isEnabled());
    QVERIFY(!registration.Button("RzBitBtn1")->isEnabled());
    window.SetPrinting([](osmir::ui::TGwyPrintForm) {});
    QVERIFY(registration.ShowActive());
    // Starts at -1 so that a first button at x = 0 passes. Each later one must lie further right
    // than the one before, which ties the order on screen to the order of the table.
    int left = -1;
    for (const ButtonCase& expected : cases) {
        const QPushButton* button = registration.Button(expected.name);
        QCOMPARE(button->text(), expected.caption);
        QCOMPARE(button->isEnabled(), expected.enabled);
        QVERIFY2(button->isVisible(), expected.name);
        QVERIFY2(button->x() > left, expected.name);
        left = button->x();
    }
    QCOMPARE(registration.Button("RzBitBtn2")->width(), 0);
    // QRect::bottom() is the last pixel row inside the rectangle. For a view that starts at 40 and
    // is 100 high it is 139, so a status line right below lies at 140. The check also accepts 139,
    // an overlap of one pixel.
    QVERIFY(registration.Find<QLabel>(QStringLiteral("rzPbottom"))->y() >
            window.View().geometry().bottom() - 1);

    // The resume editor's menu.
    const QMenu* menu = registration.Find<QMenu>(QStringLiteral("pmJL"));
    // Name and text in one string check both, along with the order. A separator would come out as
    // a lone space, so the menu must hold just these five actions.
    QStringList items;
    for (const QAction* action : menu->actions()) {
        items << action->objectName() + QLatin1Char(' ') + action->text();
    }
    QCOMPARE(items,
             (QStringList{QStringLiteral("mniCut 剪切(&T)"), QStringLiteral("mniCopy 复制(&C)"),
                          QStringLiteral("mniPaste 粘贴(&P)"), QStringLiteral("mniSelAll 全选(&A)"),
                          QStringLiteral("mniFormat 格式化简历(&F)")}));
}

void GwyInfoFormTest::aPersonWithTwoPostsShowsTwoPostRows() {
    const Registration registration;
    // The person is written straight to the database after the window was built, so the rows must
    // be read when OpenPerson is called.
    osmir::test::InsertRow(Registration::Database(), "A01",
                           {{"A0000", "P2"}, {"A0101", "王五"}, {"A0104", "1"}});
    for (const auto& [key, title] : {std::pair{"P2-1", "科员"}, std::pair{"P2-2", "副科长"}}) {
        osmir::test::InsertRow(
            Registration::Database(), "A02",
            {{"A0200", key}, {"A0000", "P2"}, {"A0222", "02"}, {"A0215A", title}});
    }
    registration.window->SetPersonList({"P2"}, 0);
    registration.window->OpenPerson("P2");

    TRegistrationSheet& form = registration.Form();
    // Both posts are stored with A0222 = 02, yet the first slot must show 01 while the second
    // keeps 02.
    QCOMPARE(Q(form.GetCellValueByName("A0222_0")), QStringLiteral("01"));
    QCOMPARE(Q(form.GetCellValueByName("A0222_1")), QStringLiteral("02"));
    // The test looks at twenty post slots. With two posts, the rows of slots 0 and 1 are shown and
    // those of slots 2 to 19 hidden.
    for (int slot = 0; slot < 20; ++slot) {
        const auto place = form.Index().Find("A0222_" + std::to_string(slot));
        QVERIFY(place.has_value());
        QCOMPARE(form.Sheet().IsRowHidden(place->row), slot >= 2);
    }
    QVERIFY(registration.ShowActive());
    // An opened person is in the change state, where the add button is hidden. Both step buttons
    // stay enabled, even though this list has a single person.
    QVERIFY(registration.Button("rzadd")->isHidden());
    QVERIFY(registration.Button("btnUp")->isEnabled());
    QVERIFY(registration.Button("btnDown")->isEnabled());
    QCOMPARE(registration.StatusLine(), QStringLiteral("当前人员：【王五】,当前状态：修改状态"));
    QCOMPARE(registration.CurrentCellName(), std::string("A0101"));
    QVERIFY(Prompts().isEmpty());
}

void GwyInfoFormTest::aNewPersonStoresTheDefaultsShown() {
    const Registration registration;
    registration.window->NewPerson();
    QVERIFY(registration.ShowActive());
    TRegistrationSheet& form = registration.Form();
    // Defaults the window fills in by itself. FillNewPerson below touches none of these fields, so
    // what the database holds for them later comes from here.
    QCOMPARE(Q(form.GetCellTextByName("A0104")), QStringLiteral("男"));
    QCOMPARE(Q(form.GetCellTextByName("A0160")), QStringLiteral("综合管理类公务员"));
    QCOMPARE(Q(form.GetCellTextByName("A0127A")), QStringLiteral("健康"));
    QVERIFY(!registration.Button("btnUp")->isEnabled());
    QVERIFY(!registration.Button("btnDown")->isEnabled());
    QVERIFY(registration.Button("rzadd")->isVisible());
    QCOMPARE(registration.StatusLine(), QStringLiteral("当前人员：【】,当前状态：增加状态"));

    registration.FillNewPerson("赵六");
    registration.Button("rzsave")->click();
    QCOMPARE(Prompts(), QStringList{Prompt(Prompter::kNoticeCaption, kSaved)});
    const std::string id = form.PersonId();
    QCOMPARE(Q(Registration::Stored("A01", "A0101", id)), QStringLiteral("赵六"));
    // Coded fields are stored as their code: 男 on the sheet is 1 in A0104, and 综合管理类公务员 is 1 in
    // A0160. A0127A is stored as its text.
    QCOMPARE(Q(Registration::Stored("A01", "A0104", id)), QStringLiteral("1"));
    QCOMPARE(Q(Registration::Stored("A01", "A0160", id)), QStringLiteral("1"));
    QCOMPARE(Q(Registration::Stored("A01", "A0163", id)), QStringLiteral("1"));
    QCOMPARE(Q(Registration::Stored("A01", "A0127A", id)), QStringLiteral("健康"));
    // Saving does not leave the add state; the name in the status line is what changes.
    QCOMPARE(registration.StatusLine(), QStringLiteral("当前人员：【赵六】,当前状态：增加状态"));
}

void GwyInfoFormTest::aRefusedSaveStoresNothingAndPutsTheCursorOnItsCell() {
    const Registration registration;
    const std::string id = Registration::PersonIds().front();
    // The dump of the whole database is taken before the person is opened, so neither the opening
    // nor the refused save may write anything.
    const std::string before = osmir::test::DumpDatabase(Registration::Database());
    registration.window->OpenPerson(id);
    QVERIFY(registration.ShowActive());
    registration.Form().SetCellTextByName("A3708", "nobody.example.org");
    registration.Form().MarkChanged();
    registration.Button("rzsave")->click();
    QCOMPARE(Prompts(),
             QStringList{Prompt(Prompter::kNoticeCaption, QStringLiteral("邮箱输入错误！"))});
    QCOMPARE(Prompter::Asked().front().kind, PromptRecord::Kind::Error);
    QCOMPARE(registration.CurrentCellName(), std::string("A3708"));
    QCOMPARE(osmir::test::DumpDatabase(Registration::Database()), before);
    QVERIFY(!registration.Form().Saved());
    QVERIFY(registration.window->isVisible());
}

void GwyInfoFormTest::closingAChangedPersonAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("stored");
    // The test switches on the bare numbers 0 and 1 and takes the rest as the close button, so the
    // order of these ways must stay. Qt Test checks each streamed value against its column's type,
    // hence the conversions to int.
    enum Way { CloseBox, Escape, CloseButton };
    const auto yes = static_cast<int>(osmir::ui::QuestionAnswer::Yes);
    const auto no = static_cast<int>(osmir::ui::QuestionAnswer::No);
    const auto cancel = static_cast<int>(osmir::ui::QuestionAnswer::Cancel);
    // Yes saves but does not close: the window stays, with the person stored. The six rows cover
    // each answer twice and each way of closing twice.
    QTest::newRow("Yes by the close box saves and stays") << yes << int{CloseBox} << false << true;
    QTest::newRow("No by Escape closes unsaved") << no << int{Escape} << true << false;
    QTest::newRow("Cancel by the close button stays unsaved")
        << cancel << int{CloseButton} << false << false;
    QTest::newRow("No by the close button closes unsaved")
        << no << int{CloseButton} << true << false;
    QTest::newRow("Yes by Escape saves and stays") << yes << int{Escape} << false << true;
    QTest::newRow("Cancel by the close box stays unsaved")
        << cancel << int{CloseBox} << false << false;
}

void GwyInfoFormTest::closingAChangedPersonAsksFirst() {
    QFETCH(int, answer);
    QFETCH(int, way);
    QFETCH(bool, closes);
    QFETCH(bool, stored);
    const Registration registration;
    // A person with a photo is needed because the test also follows the photo file through the
    // closing.
    const std::string id = Registration::PersonWithPhoto();
    QVERIFY(!id.empty());
    const std::string original = Registration::Stored("A01", "A0101", id);
    registration.window->OpenPerson(id);
    QVERIFY(registration.ShowActive());
    const std::filesystem::path photo = registration.Form().PhotoFile();
    QVERIFY(std::filesystem::exists(photo));
    registration.Rename("改名");

    // The answer's number is used as the index, so this list must keep the order of
    // QuestionAnswer's values.
    const std::vector<PromptAnswer> answers = {PromptAnswer::Yes(), PromptAnswer::No(),
                                               PromptAnswer::Cancel()};
    // Queued before the closing, since the question is answered while the close, key press or
    // click is still running.
    Prompter::AddAnswer(answers.at(static_cast<std::size_t>(answer)));
    switch (way) {
    case 0:
        registration.window->close();
        break;
    case 1:
        QTest::keyClick(&registration.window->View(), Qt::Key_Escape);
        break;
    default:
        registration.Button("RzBitBtn4")->click();
        break;
    }
    // A save adds its own notice after the question; without a save the question is the one
    // prompt.
    QStringList expected{Prompt(QStringLiteral("保存提示"), kLeaveQuestion)};
    if (stored) {
        expected << Prompt(Prompter::kNoticeCaption, kSaved);
    }
    QCOMPARE(Prompts(), expected);
    QCOMPARE(registration.window->isVisible(), !closes);
    QCOMPARE(Q(Registration::Stored("A01", "A0101", id)),
             Q(stored ? std::string("改名") : original));
    // The photo file goes with the window.
    QCOMPARE(std::filesystem::exists(photo), !closes);

    // Once saved or answered No, the window closes without asking again.
    if (!closes) {
        // A new script also clears the record of prompts, so the count below covers this second
        // closing alone. After a save nothing is asked and it is 0. After Cancel the change is
        // still pending, so the question comes once and No lets the window close.
        Prompter::StartScript({PromptAnswer::No()});
        registration.window->close();
        QVERIFY(!registration.window->isVisible());
        QCOMPARE(Prompts().size(), stored ? 0 : 1);
        // After a save the No was not used up. A fresh script drops it, or cleanup would fail on
        // an unused answer.
        Prompter::StartScript();
    }
}

void GwyInfoFormTest::escapeEndsTheEditBeforeItCloses() {
    const Registration registration;
    registration.window->OpenPerson(Registration::PersonIds().front());
    QVERIFY(registration.ShowActive());
    // Two edits are tried in turn, one in an ordinary cell and one in the resume editor. Escape
    // ends each without closing the window; with no edit open, the last Escape closes it.
    QVERIFY(registration.window->View().StartEdit());
    QTest::keyClick(registration.window->View().Editor(), Qt::Key_Escape);
    QVERIFY(!registration.window->View().IsEditing());
    QVERIFY(registration.OpenResumeEditor());
    QTest::keyClick(registration.ResumeEditor(), Qt::Key_Escape);
    QVERIFY(registration.ResumeEditor()->isHidden());
    QVERIFY(registration.window->isVisible());
    QVERIFY(Prompts().isEmpty());
    // The resume laid out again may differ from the text stored: then closing asks.
    const bool asks = !registration.Form().Saved();
    if (asks) {
        Prompter::AddAnswer(PromptAnswer::No());
    }
    QTest::keyClick(&registration.window->View(), Qt::Key_Escape);
    QVERIFY(!registration.window->isVisible());
    QCOMPARE(Prompts().size(), asks ? 1 : 0);
}

void GwyInfoFormTest::theStatusLineFollowsTheCurrentCell() {
    const Registration registration;
    registration.window->OpenPerson(Registration::PersonIds().front());
    QVERIFY(registration.ShowActive());
    QCOMPARE(registration.CurrentCellName(), std::string("A0101"));
    osmir::ui::TSheetView& view = registration.window->View();
    // Text committed by an input method while no editor is open must start an edit in the current
    // cell, as typing would.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("吴十"));
    QApplication::sendEvent(&view, &commit);
    QVERIFY(view.IsEditing());
    // Typing alone leaves the line as it was; the walk to the next cell updates it.
    QVERIFY(!registration.StatusLine().contains(QStringLiteral("【吴十】")));
    // Tab goes to the cell's editor, not to the view. It moves the cursor on, and with that the
    // status line takes the new name.
    QTest::keyClick(view.Editor(), Qt::Key_Tab);
    QVERIFY(registration.CurrentCellName() != "A0101");
    QCOMPARE(registration.StatusLine(), QStringLiteral("当前人员：【吴十】,当前状态：修改状态"));

    // A click on another cell.
    registration.Form().SetCellTextByName("A0101", "郑十一");
    const auto email = registration.Form().Index().Find("A3708");
    // The cell must be scrolled into view before the click: the point comes from CellRect in the
    // viewport's coordinates, and a cell outside would not be hit.
    registration.window->View().ScrollToCell(email->col, email->row);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.CellRect(email->col, email->row).center());
    QCOMPARE(registration.CurrentCellName(), std::string("A3708"));
    QCOMPARE(registration.StatusLine(), QStringLiteral("当前人员：【郑十一】,当前状态：修改状态"));
}

void GwyInfoFormTest::nextStopsAtTheLastPersonAndASavedNewPersonJoinsTheList() {
    const Registration registration;
    const std::vector<std::string> ids = Registration::PersonIds();
    const std::vector<std::string> listed(ids.begin(), ids.begin() + 3);
    registration.window->SetPersonList(listed, 2);
    registration.window->OpenPerson(listed[2]);
    QVERIFY(registration.ShowActive());
    TRegistrationSheet& form = registration.Form();

    // A click at the end of the list leaves the person and the index as they are and asks nothing.
    registration.Button("btnDown")->click();
    QCOMPARE(form.PersonId(), listed[2]);
    QCOMPARE(form.PersonIndex(), 2);
    registration.Button("btnUp")->click();
    QCOMPARE(form.PersonId(), listed[1]);
    const QString name = Q(Registration::Stored("A01", "A0101", listed[1]));
    QCOMPARE(registration.StatusLine(),
             QStringLiteral("当前人员：【%1】,当前状态：修改状态").arg(name));
    QVERIFY(Prompts().isEmpty());

    // A changed person is left only once the question allows.
    registration.Rename("改名");
    // Cancel keeps the changed person in the window. No drops the change and moves on to the next
    // entry, from index 1 to 2.
    Prompter::AddAnswer(PromptAnswer::Cancel());
    registration.Button("btnDown")->click();
    QCOMPARE(form.PersonId(), listed[1]);
    QCOMPARE(Prompts(), QStringList{Prompt(QStringLiteral("保存提示"), kLeaveQuestion)});
    Prompter::AddAnswer(PromptAnswer::No());
    registration.Button("btnDown")->click();
    QCOMPARE(form.PersonId(), listed[2]);

    // A new person in a window opened on the list: saved, it becomes the list's last entry.
    registration.window->NewPerson();
    registration.FillNewPerson("钱七");
    registration.Button("rzsave")->click();
    // The three listed persons and the new one make four, so the new index is 3. The step button
    // stays disabled all the same, as the window is still in the add state.
    QCOMPARE(form.PersonList().size(), std::size_t{4});
    QCOMPARE(form.PersonList().back(), form.PersonId());
    QCOMPARE(form.PersonIndex(), 3);
    QVERIFY(!registration.Button("btnDown")->isEnabled());
    QCOMPARE(Prompts().back(), Prompt(Prompter::kNoticeCaption, kSaved));
}

void GwyInfoFormTest::cancellingInTheAddStateStartsAFreshPerson() {
    const Registration registration;
    registration.window->NewPerson();
    QVERIFY(registration.ShowActive());
    TRegistrationSheet& form = registration.Form();
    // The unsaved person's key, kept to show afterwards that cancelling gave out a new one and
    // left no row under the old.
    const std::string typed = form.PersonId();
    registration.Rename("孙八");
    Prompter::AddAnswer(PromptAnswer::Yes());
    registration.Button("RzBitBtn3")->click();
    QCOMPARE(Prompts(),
             QStringList{Prompt(Prompter::kNoticeCaption, QStringLiteral("您确定要取消修改么？"))});
    QVERIFY(form.PersonId() != typed);
    QCOMPARE(Q(form.GetCellTextByName("A0101")), QString());
    QCOMPARE(Q(form.GetCellTextByName("A0127A")), QStringLiteral("健康"));
    QVERIFY(registration.Button("rzadd")->isVisible());
    QVERIFY(!registration.Button("btnDown")->isEnabled());
    QCOMPARE(registration.StatusLine(), QStringLiteral("当前人员：【】,当前状态：增加状态"));
    QCOMPARE(osmir::test::CountRows(Registration::Database(), "A01", typed), 0);
}

void GwyInfoFormTest::aResumeTypedIntoTheEditorIsLaidIntoItsCell() {
    const Registration registration;
    const std::string id = Registration::PersonIds().front();
    registration.window->OpenPerson(id);
    QVERIFY(registration.ShowActive());
    QVERIFY(registration.OpenResumeEditor());
    QTextEdit* editor = registration.ResumeEditor();
    QVERIFY(editor->hasFocus());
    // The editor lies over the resume cell, inside the view.
    const auto cell = registration.Form().Index().Find("JL");
    const QRect cellRect = registration.window->View().CellRect(cell->col, cell->row);
    // The editor need not match the cell's size: it must overlap the cell and lie wholly inside
    // the viewport.
    QVERIFY(cellRect.intersects(editor->geometry()));
    QVERIFY(registration.window->View().viewport()->rect().contains(editor->geometry()));

    // Deleted by key, as a user would, so the form has to learn of the change from the editor
    // itself.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QVERIFY(!registration.Form().Saved());
    // Chinese text as an input method commits it.
    QInputMethodEvent commit;
    // The text has no line break and no space after its spans of dates. The layout starts a new
    // line at the second span and puts two spaces behind each, which gives the two lines compared
    // below.
    commit.setCommitString(QStringLiteral("1990.09--1995.07某大学学习1995.07--2000.01某局科员"));
    QApplication::sendEvent(editor, &commit);

    // Leaving the editor for the sheet lays the resume into the cell.
    registration.window->View().setFocus();
    QVERIFY(editor->isHidden());
    const osmir::edit::TSheet& sheet = registration.Form().Sheet();
    QCOMPARE(Q(sheet.GetCellText(cell->col, cell->row)),
             QStringLiteral("1990.09--1995.07  某大学学习\n1995.07--2000.01  某局科员"));
    QVERIFY(sheet.IsCellTextLaidOut(cell->col, cell->row));
    // Two short periods fit the box at its largest size, 12 points.
    QCOMPARE(sheet.GetCellFontSize(cell->col, cell->row), 12);

    registration.Button("rzsave")->click();
    QCOMPARE(Prompts(), QStringList{Prompt(Prompter::kNoticeCaption, kSaved)});
    // The cell separates its lines with \n, while the database gets \r\n, also after the last
    // line.
    QCOMPARE(Q(Registration::Stored("A01", "JL", id)),
             QStringLiteral("1990.09--1995.07  某大学学习\r\n1995.07--2000.01  某局科员\r\n"));
}

void GwyInfoFormTest::pastingTakesTheClipboardsPlainText() {
    const Registration registration;
    registration.window->OpenPerson(Registration::PersonIds().front());
    QVERIFY(registration.ShowActive());
    // Into a cell of the sheet, which the rules paste from the window's clipboard.
    QApplication::clipboard()->setText(QStringLiteral("someone@example.org"));
    registration.window->MoveToCell("A3708");
    QTest::keyClick(&registration.window->View(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Q(registration.Form().GetCellTextByName("A3708")),
             QStringLiteral("someone@example.org"));

    QVERIFY(registration.OpenResumeEditor());
    QTextEdit* editor = registration.ResumeEditor();
    editor->clear();
    // Not deleted here, because setMimeData hands it over to the clipboard. It carries bold 40
    // point HTML beside the plain text, and just the plain text may arrive in the editor.
    auto* formatted = new QMimeData;
    formatted->setHtml(QStringLiteral("<b style='font-size:40pt'>2001.01--2002.01</b> 某处"));
    formatted->setText(QStringLiteral("2001.01--2002.01 某处"));
    QApplication::clipboard()->setMimeData(formatted);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), QStringLiteral("2001.01--2002.01 某处"));
    // Qt writes bold as font-weight:700 in its HTML, so the absence of it shows that the bold was
    // dropped.
    QVERIFY(!editor->toHtml().contains(QStringLiteral("font-weight:700")));
    QVERIFY(!editor->toHtml().contains(QStringLiteral("40pt")));
}

void GwyInfoFormTest::theWheelHidesTheResumeEditorKeepingItsText() {
    const Registration registration;
    registration.window->OpenPerson(Registration::PersonIds().front());
    QVERIFY(registration.ShowActive());
    QVERIFY(registration.OpenResumeEditor());
    QTextEdit* editor = registration.ResumeEditor();
    editor->selectAll();
    // The text already has the form the layout gives, a span of dates and two spaces, so it must
    // come back unchanged.
    QTest::keyClicks(editor, "2010.01--2012.12  abc");

    // One notch of the wheel downwards, as Qt counts 120 to a notch. sendEvent delivers the event
    // before it returns, so the state can be checked at once.
    const auto turnWheelOver = [](QWidget* widget) {
        const QPoint at = widget->rect().center();
        QWheelEvent wheel(at, widget->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
    };
    turnWheelOver(registration.window->View().viewport());
    QVERIFY(editor->isHidden());
    const auto cell = registration.Form().Index().Find("JL");
    QCOMPARE(Q(registration.Form().Sheet().GetCellText(cell->col, cell->row)),
             QStringLiteral("2010.01--2012.12  abc"));

    // Anywhere in the window: over the status line, over a button while a cell is edited.
    QVERIFY(registration.OpenResumeEditor());
    turnWheelOver(registration.Find<QLabel>(QStringLiteral("rzPbottom")));
    QVERIFY(editor->isHidden());
    registration.window->MoveToCell("A3708");
    QVERIFY(registration.window->View().StartEdit());
    turnWheelOver(registration.Button("rzsave"));
    QVERIFY(!registration.window->View().IsEditing());
}

void GwyInfoFormTest::aPhotoChosenOnThePhotoCellIsStoredWithItsFileBytes() {
    const Registration registration;
    const osmir::test::TempDir pictures;
    // Of portrait proportion: taken whole, without the crop dialog.
    QImage portrait(300, 375, QImage::Format_RGB32);
    portrait.fill(Qt::darkCyan);
    const QString chosen = Q((pictures / "portrait.jpg").string());
    QVERIFY(portrait.save(chosen));

    registration.window->NewPerson();
    QVERIFY(registration.ShowActive());
    registration.FillNewPerson("冯十二");
    const auto photo = registration.Form().Index().Find("photo");
    QVERIFY(photo.has_value());
    registration.window->MoveToCell("photo");
    osmir::ui::TSheetView& view = registration.window->View();
    // A person without a photo file goes straight to the choice of a picture.
    Prompter::AddAnswer(PromptAnswer::Path(chosen));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {},
                       view.CellRect(photo->col, photo->row).center());
    QCOMPARE(Prompter::Asked().size(), std::size_t{1});
    QCOMPARE(Prompter::Asked().front().kind, PromptRecord::Kind::OpenFile);

    // The picture is in the person's photo file before the save; the database gets it with the
    // save button below.
    const std::filesystem::path file = registration.Form().PhotoFile();
    QVERIFY(std::filesystem::exists(file));
    QCOMPARE(registration.Form().Sheet().GetCellImage(photo->col, photo->row).style,
             osmir::edit::kImagePhoto);
    QVERIFY(!registration.Form().Saved());
    registration.Button("rzsave")->click();
    QCOMPARE(Prompts().back(), Prompt(Prompter::kNoticeCaption, kSaved));
    // Compared with the photo file rather than with the chosen picture, because it is the photo
    // file that the record must match byte for byte.
    const std::string stored = Registration::Stored("A57", "A5701", registration.Form().PersonId());
    QVERIFY(!stored.empty());
    QCOMPARE(stored, osmir::ReadWholeFile(file));
}

void GwyInfoFormTest::theCodePickerClearsACodeCellOrLeavesItWhenCancelled() {
    const Registration registration;
    registration.window->OpenPerson(Registration::PersonIds().front());
    QVERIFY(registration.ShowActive());
    TRegistrationSheet& form = registration.Form();
    const auto date = form.Index().Find("A0144");
    QVERIFY(date.has_value());
    // The text and the code of a cell are set separately. ApplyPartyRule then brings the date cell
    // in line with the party, as no pick has done so.
    form.SetCellTextByName("A0141A", "中国共产党");
    form.SetCellValueByName("A0141A", "01");
    form.ApplyPartyRule();
    registration.window->MoveToCell("A0141A");

    // The cell's button clicked, as the view reports it.
    const auto party = form.Index().Find("A0141A");
    // Opens the picker through the rules' own handler and acts on it while that call is still
    // blocked in the dialog. Both picks below go through it.
    const auto pick = [&](const std::function<void(osmir::ui::TfrmCodeTree&)>& act) {
        return osmir::test::WhileModal<osmir::ui::TfrmCodeTree>(act, [&] {
            registration.window->Rules().OnButtonCellClicked(party->col, party->row, 0);
        });
    };
    osmir::test::ModalVisit visit = pick([](osmir::ui::TfrmCodeTree& picker) { picker.reject(); });
    QVERIFY(visit.opened);
    QCOMPARE(Q(form.GetCellTextByName("A0141A")), QStringLiteral("中国共产党"));
    QCOMPARE(Q(form.GetCellValueByName("A0141A")), QStringLiteral("01"));

    visit = pick([](osmir::ui::TfrmCodeTree& picker) {
        // This is the picker's own RzBitBtn1, which clears the cell. The window has a print button
        // of the same name, so the search starts at the picker.
        picker.findChild<QPushButton*>(QStringLiteral("RzBitBtn1"))->click();
    });
    QVERIFY(visit.opened);
    QVERIFY(!visit.leftOpen);
    QCOMPARE(Q(form.GetCellTextByName("A0141A")), QString());
    QCOMPARE(Q(form.GetCellValueByName("A0141A")), QString());
    // The party rule follows the pick: no date of joining without a party.
    QCOMPARE(form.Sheet().GetCellInput(date->col, date->row), osmir::edit::kInputLocked);
    QVERIFY(!form.Saved());
    QVERIFY(Prompts().isEmpty());
}

void GwyInfoFormTest::aCellNamedFromOutsideBecomesCurrentAndFramed() {
    const Registration registration;
    registration.window->OpenPerson(Registration::PersonIds().front());
    // Asked before the window shows: the window shows with the cell current.
    registration.window->MoveToCell("A3708");
    QVERIFY(registration.ShowActive());
    QCOMPARE(registration.CurrentCellName(), std::string("A3708"));
    const osmir::edit::TSheet& sheet = registration.Form().Sheet();
    const auto email = registration.Form().Index().Find("A3708");
    const auto name = registration.Form().Index().Find("A0101");
    // The left border of the current cell is 3 wide. After the move further down the same border
    // is at 2, so the frame follows the cursor and leaves nothing behind.
    QCOMPARE(sheet.GetCellBorder(email->col, email->row, osmir::edit::TBorderSide::Left), 3);
    QVERIFY(sheet.GetCellBorder(name->col, name->row, osmir::edit::TBorderSide::Left) != 3);
    const osmir::ui::TSheetView& view = registration.window->View();
    QVERIFY(view.viewport()->rect().intersects(view.CellRect(email->col, email->row)));

    // Far down the sheet, once shown.
    const auto last = registration.Form().Index().Find("A0222_0");
    registration.window->MoveToCell("A0222_0");
    QCOMPARE(sheet.GetCurrentRow(), last->row);
    // The cell's centre must be inside the viewport, so the sheet has to be scrolled there and not
    // just the cursor moved.
    QVERIFY(view.viewport()->rect().contains(view.CellRect(last->col, last->row).center()));
    QCOMPARE(sheet.GetCellBorder(email->col, email->row, osmir::edit::TBorderSide::Left), 2);
}

// QTEST_MAIN supplies main(), which needs the class but not the bodies of its tests, so the Excel
// tests can follow. The .moc include comes after them.
QTEST_MAIN(GwyInfoFormTest)
// The export's own content is the core's to check; the window asks for the file, writes it and
// says so, and a cancelled dialog writes nothing.
void GwyInfoFormTest::theExcelButtonSavesTheWorkbookWhereChosenOrNothingWhenCancelled() {
    const Registration registration;
    registration.window->OpenPerson(Registration::PersonIds().front());
    QVERIFY(registration.ShowActive());
    const osmir::test::TempDir out;
    const std::filesystem::path file = out / "登记表.xlsx";

    // With the dialog cancelled, the request for a file is the one prompt: no notice follows it,
    // and the folder stays empty.
    Prompter::AddAnswer(PromptAnswer::DialogCancelled());
    registration.Button("RzExcel")->click();
    QCOMPARE(Prompter::Asked().size(), std::size_t{1});
    QCOMPARE(Prompter::Asked().front().kind, PromptRecord::Kind::SaveFile);
    QCOMPARE(Prompter::Asked().front().text, QStringLiteral("Excel文件(*.xlsx)"));
    QVERIFY(std::filesystem::is_empty(out.Dir()));

    Prompter::AddAnswer(PromptAnswer::Path(Q(file.string())));
    registration.Button("RzExcel")->click();
    QVERIFY(std::filesystem::is_regular_file(file));
    QCOMPARE(Prompts().back(),
             Prompt(Prompter::kNoticeCaption, QStringLiteral("Excel文件已成功导出！")));
    // An .xlsx workbook is a ZIP archive, and such a file begins with the letters PK.
    QCOMPARE(osmir::ReadWholeFile(file).substr(0, 2), std::string("PK"));
}

void GwyInfoFormTest::theExcelExportsShowTheirProgress_data() {
    QTest::addColumn<bool>("batch");
    QTest::newRow("single, in percent") << false;
    QTest::newRow("batch, by person") << true;
}

// The progress window says what is exported from the first step on, is shown and blocks the
// other windows while the gauge moves, rises to its end and is hidden again.
void GwyInfoFormTest::theExcelExportsShowTheirProgress() {
    QFETCH(bool, batch);
    const Registration registration;
    const std::vector<std::string> ids = Registration::PersonIds();
    const osmir::test::TempDir out;
    // The gauge's last value: 3 for a batch of three persons, 100 for a single person, whose
    // export counts in percent.
    int end = 0;
    if (batch) {
        const std::vector<std::string> some(ids.begin(), ids.begin() + 3);
        end = static_cast<int>(some.size());
        // The test names the folder but does not create it. The export has to make it, put one
        // file per person there and show no prompt.
        QVERIFY(registration.window->ExportExcelFiles(out / "folder", some));
        QCOMPARE(std::distance(std::filesystem::directory_iterator(out / "folder"),
                               std::filesystem::directory_iterator()),
                 end);
        QVERIFY(Prompter::Asked().empty());
    } else {
        end = 100;
        registration.window->OpenPerson(ids.front());
        QVERIFY(registration.ShowActive());
        Prompter::AddAnswer(PromptAnswer::Path(Q((out / "one.xlsx").string())));
        registration.Button("RzExcel")->click();
        QCOMPARE(Prompts().back(),
                 Prompt(Prompter::kNoticeCaption, QStringLiteral("Excel文件已成功导出！")));
    }
    const RecordingProgress& progress = registration.progress;
    QCOMPARE(progress.texts, QStringList{QStringLiteral("正在导出Excel文件，请稍候...")});
    QCOMPARE(progress.ranges, (std::vector<std::pair<int, int>>{{0, end}}));
    // With three steps or more, the gauge has reported at least once between its first and its
    // last value.
    QVERIFY(progress.steps.size() >= 3);
    QCOMPARE(progress.steps.front().value, 0);
    QCOMPARE(progress.steps.back().value, end);
    // Starts at 1 because each step is compared with the one before it. Equal values are allowed,
    // a step back is not.
    for (std::size_t i = 1; i < progress.steps.size(); ++i) {
        QVERIFY(progress.steps[i - 1].value <= progress.steps[i].value);
        QVERIFY2(progress.steps[i].shownModal, qPrintable(QString::number(i)));
    }
    QVERIFY(!progress.Visible());
}

#include "gwyinfoform_test.moc"
