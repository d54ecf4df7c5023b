// The prompts in scripted mode take typed answers and fail the test for a missing answer or one
// of the wrong kind; the boxes of the real prompts carry their caption, buttons and details.
#include "base/ui/prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>
#include <variant>
#include <vector>

using osmir::ui::PromptAnswer;
using osmir::ui::Prompter;
using osmir::ui::PromptRecord;
using osmir::ui::QuestionAnswer;
using osmir::ui::QuestionButtons;

namespace {

using Kind = PromptRecord::Kind;

// The captions and texts are shared between the call and the check, so a test that compares a
// record or a box with these constants proves that the prompt passed them on unchanged.
const QString kCaption = QStringLiteral("选择文件");
const QString kText = QStringLiteral("确实要删除吗？");
const QString kFilter = QStringLiteral("数据包 (*.zb)");

// What a prompt returns: a question's answer or a dialog's path (empty when cancelled).
using Result = std::variant<QuestionAnswer, QString>;

// Asks the prompt of the given kind; a Yes/No question's bool becomes Yes or No.
Result Ask(Kind kind) {
    switch (kind) {
    case Kind::Question:
        return Prompter::Question(nullptr, kText) ? QuestionAnswer::Yes : QuestionAnswer::No;
    case Kind::QuestionWithCancel:
        // The default answer is Cancel while the scripted cases also expect Yes and No, so a
        // prompt that returned its default instead of the scripted answer would fail those rows.
        return Prompter::QuestionWithCancel(nullptr, kText, QuestionAnswer::Cancel);
    case Kind::WarningQuestion:
        return Prompter::WarningQuestion(nullptr, kText) ? QuestionAnswer::Yes : QuestionAnswer::No;
    case Kind::OpenFile:
        return Prompter::OpenFile(nullptr, kCaption, kFilter);
    case Kind::SaveFile:
        // The extension is given without a wildcard and is appended to a scripted path that lacks
        // it: "/数据/上报" comes back as "/数据/上报.zb", while a path that already ends in .zb comes back
        // as it was.
        return Prompter::SaveFile(nullptr, kCaption, kFilter, QStringLiteral(".zb"));
    case Kind::Folder:
        return Prompter::Folder(nullptr, kCaption);
    default: // not std::logic_error, which the failure cases expect
        throw std::runtime_error("not a prompt that takes an answer");
    }
}

// One prompt, the answer scripted for it and the value it must return. Two Results are equal when
// they hold the same alternative and the same value, so a path can't pass for a question's answer.
struct ScriptedCase {
    const char* name;
    Kind kind;
    PromptAnswer answer;
    Result expected;
};

// Called once by the data slot for the row names and again by the test for the row itself, so the
// order must be the same on each call. A cancelled file or folder dialog expects an empty QString,
// not QuestionAnswer::Cancel.
std::vector<ScriptedCase> ScriptedCases() {
    const QString path = QStringLiteral("/数据/上报.zb");
    return {
        {"Yes/No question, Yes", Kind::Question, PromptAnswer::Yes(), QuestionAnswer::Yes},
        {"Yes/No question, No", Kind::Question, PromptAnswer::No(), QuestionAnswer::No},
        {"warning question, Yes", Kind::WarningQuestion, PromptAnswer::Yes(), QuestionAnswer::Yes},
        {"warning question, No", Kind::WarningQuestion, PromptAnswer::No(), QuestionAnswer::No},
        {"with Cancel, Yes", Kind::QuestionWithCancel, PromptAnswer::Yes(), QuestionAnswer::Yes},
        {"with Cancel, No", Kind::QuestionWithCancel, PromptAnswer::No(), QuestionAnswer::No},
        {"with Cancel, Cancel", Kind::QuestionWithCancel, PromptAnswer::Cancel(),
         QuestionAnswer::Cancel},
        {"open, chosen", Kind::OpenFile, PromptAnswer::Path(path), path},
        {"open, cancelled", Kind::OpenFile, PromptAnswer::DialogCancelled(), QString()},
        {"save, chosen", Kind::SaveFile, PromptAnswer::Path(path), path},
        {"save, without extension", Kind::SaveFile,
         PromptAnswer::Path(QStringLiteral("/数据/上报")), path},
        {"save, cancelled", Kind::SaveFile, PromptAnswer::DialogCancelled(), QString()},
        {"folder, chosen", Kind::Folder, PromptAnswer::Path(QStringLiteral("/数据")),
         QStringLiteral("/数据")},
        {"folder, cancelled", Kind::Folder, PromptAnswer::DialogCancelled(), QString()},
    };
}

// A prompt together with a script that can't answer it.
struct MismatchCase {
    const char* name;
    Kind kind;
    std::vector<PromptAnswer> answers; // empty: unscripted
};

// Each kind of prompt appears once without an answer and at least once with an answer of the wrong
// kind. Cancel and DialogCancelled are not interchangeable: a question with Cancel refuses
// DialogCancelled, and a folder dialog refuses Cancel.
std::vector<MismatchCase> MismatchCases() {
    const auto path = PromptAnswer::Path(QStringLiteral("/数据/上报.zb"));
    return {
        {"Yes/No question, unscripted", Kind::Question, {}},
        {"Yes/No question, Cancel", Kind::Question, {PromptAnswer::Cancel()}},
        {"Yes/No question, a path", Kind::Question, {path}},
        {"Yes/No question, dialog cancelled", Kind::Question, {PromptAnswer::DialogCancelled()}},
        {"warning question, unscripted", Kind::WarningQuestion, {}},
        {"warning question, Cancel", Kind::WarningQuestion, {PromptAnswer::Cancel()}},
        {"with Cancel, unscripted", Kind::QuestionWithCancel, {}},
        {"with Cancel, a path", Kind::QuestionWithCancel, {path}},
        {"with Cancel, dialog cancelled",
         Kind::QuestionWithCancel,
         {PromptAnswer::DialogCancelled()}},
        {"open, unscripted", Kind::OpenFile, {}},
        {"open, Yes", Kind::OpenFile, {PromptAnswer::Yes()}},
        {"save, unscripted", Kind::SaveFile, {}},
        {"save, No", Kind::SaveFile, {PromptAnswer::No()}},
        {"folder, unscripted", Kind::Folder, {}},
        {"folder, Cancel", Kind::Folder, {PromptAnswer::Cancel()}},
    };
}

// The first two fields after the name are what the box is built from; the last three are what Qt
// must then report for it.
struct QuestionBoxCase {
    const char* name;
    QuestionButtons buttons;
    QuestionAnswer defaultAnswer;
    QMessageBox::StandardButtons shown;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::StandardButton escapeButton;
};

// The escape button follows from the set of buttons alone, No for Yes/No and Cancel for the
// others, whichever answer is the default. Yes/No with Cancel as default is no row here because
// building that box throws, which has a test of its own.
std::vector<QuestionBoxCase> QuestionBoxCases() {
    const QMessageBox::StandardButtons yesNo = QMessageBox::Yes | QMessageBox::No;
    const QMessageBox::StandardButtons yesNoCancel = yesNo | QMessageBox::Cancel;
    return {
        {"Yes/No, default No", QuestionButtons::YesNo, QuestionAnswer::No, yesNo, QMessageBox::No,
         QMessageBox::No},
        {"Yes/No, default Yes", QuestionButtons::YesNo, QuestionAnswer::Yes, yesNo,
         QMessageBox::Yes, QMessageBox::No},
        {"with Cancel, default No", QuestionButtons::YesNoCancel, QuestionAnswer::No, yesNoCancel,
         QMessageBox::No, QMessageBox::Cancel},
        {"with Cancel, default Yes", QuestionButtons::YesNoCancel, QuestionAnswer::Yes, yesNoCancel,
         QMessageBox::Yes, QMessageBox::Cancel},
        {"with Cancel, default Cancel", QuestionButtons::YesNoCancel, QuestionAnswer::Cancel,
         yesNoCancel, QMessageBox::Cancel, QMessageBox::Cancel},
    };
}

// A question that is really shown, the key pressed in it and the answer that must come back.
struct RealQuestionCase {
    const char* name;
    QuestionButtons buttons;
    QuestionAnswer defaultAnswer;
    Qt::Key key;
    QuestionAnswer expected;
};

// The Escape rows have Yes as default on purpose: with No as default, a Yes/No question would
// return No even if Escape wrongly took the default button.
std::vector<RealQuestionCase> RealQuestionCases() {
    using enum QuestionAnswer;
    return {
        {"Yes/No, default No, Return", QuestionButtons::YesNo, No, Qt::Key_Return, No},
        {"Yes/No, default Yes, Return", QuestionButtons::YesNo, Yes, Qt::Key_Return, Yes},
        {"Yes/No, default Yes, Escape", QuestionButtons::YesNo, Yes, Qt::Key_Escape, No},
        {"with Cancel, default Yes, Return", QuestionButtons::YesNoCancel, Yes, Qt::Key_Return,
         Yes},
        {"with Cancel, default No, Return", QuestionButtons::YesNoCancel, No, Qt::Key_Return, No},
        {"with Cancel, default Yes, Escape", QuestionButtons::YesNoCancel, Yes, Qt::Key_Escape,
         Cancel},
    };
}

// Puts just the position of each case into the test table, so the case types need not be known to
// Qt's meta-type system. The test function builds the same vector again and picks its case by that
// index.
template <typename Case> void AddRows(const std::vector<Case>& cases) {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The column is declared as int and QFETCH asks for an int; the types must match, so the
        // size_t is converted here.
        QTest::newRow(cases[i].name) << static_cast<int>(i);
    }
}

} // namespace

// QTest calls init and cleanup around each data row, not once per test function, so no row sees
// the answers or records of another.
class PrompterTest : public QObject {
    Q_OBJECT
private slots:
    // The script starts empty. A prompt that needs an answer then throws instead of opening a
    // modal box that would wait for a user.
    void init() { Prompter::StartScript(); }
    // Also runs after a row that has already stopped the script itself, so stopping twice must be
    // allowed.
    void cleanup() { Prompter::StopScript(); }

    void scriptedPromptsTakeTheirAnswer_data() { AddRows(ScriptedCases()); }
    void scriptedPromptsTakeTheirAnswer() {
        QFETCH(int, index);
        const auto cases = ScriptedCases();
        const auto& tested = cases.at(static_cast<std::size_t>(index));
        // Replaces the script from init. The second answer is a spare that must stay behind: of
        // two answers the prompt takes one, which leaves the single unused answer checked below.
        Prompter::StartScript({tested.answer, PromptAnswer::No()});

        QVERIFY(Ask(tested.kind) == tested.expected);
        QCOMPARE(Prompter::UnusedAnswers(), std::size_t{1});
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
        QCOMPARE(Prompter::Asked().front().kind, tested.kind);
    }

    void aQuestionIsRecordedWithItsCaptionAndText() {
        // The question's default is No (the false below), so the true it returns can come only
        // from this scripted Yes.
        Prompter::StartScript({PromptAnswer::Yes()});
        QVERIFY(Prompter::Question(nullptr, kText, false, Prompter::kInputErrorCaption));
        const auto& asked = Prompter::Asked().front();
        QCOMPARE(asked.caption, Prompter::kInputErrorCaption);
        QCOMPARE(asked.text, kText);
    }

    void answersAreTakenInOrder() {
        Prompter::StartScript({PromptAnswer::Path(QStringLiteral("/a.zb"))});
        // Goes to the end of the script. Were it taken first, OpenFile would meet a No, which is
        // of the wrong kind for it, and throw.
        Prompter::AddAnswer(PromptAnswer::No());
        QCOMPARE(Prompter::OpenFile(nullptr, kCaption, kFilter), QStringLiteral("/a.zb"));
        QVERIFY(!Prompter::Question(nullptr, kText));
        QCOMPARE(Prompter::UnusedAnswers(), std::size_t{0});
        const auto& asked = Prompter::Asked();
        QCOMPARE(asked.size(), std::size_t{2});
        QCOMPARE(asked[0].kind, Kind::OpenFile);
        QCOMPARE(asked[0].caption, kCaption);
        // A file dialog has no message, so its record carries the filter in the text field.
        QCOMPARE(asked[0].text, kFilter);
        QCOMPARE(asked[1].kind, Kind::Question);
    }

    void aMissingOrMismatchedAnswerFailsLoudly_data() { AddRows(MismatchCases()); }
    void aMissingOrMismatchedAnswerFailsLoudly() {
        QFETCH(int, index);
        const auto cases = MismatchCases();
        const auto& tested = cases.at(static_cast<std::size_t>(index));
        // The braces hold a pair of iterators, not two answers: the script is filled from the
        // range and is empty for the unscripted cases.
        Prompter::StartScript({tested.answers.begin(), tested.answers.end()});
        // The type matters. Ask throws std::runtime_error for a kind it doesn't handle, so a
        // forgotten case there can't count as the expected failure.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, Ask(tested.kind));
        // The prompt is recorded before its answer is looked for, so the record is there even
        // though the call threw.
        QCOMPARE(Prompter::Asked().size(), std::size_t{1});
    }

    // An empty path is what a cancelled dialog returns, so it can't stand for a chosen file. It is
    // refused when the answer is made, before any prompt runs; DialogCancelled is the way to
    // script a cancellation.
    void anEmptyPathIsNotAnAnswer() {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, PromptAnswer::Path(QString()));
    }

    // Messages take nothing from the script: both calls succeed although it is empty. The first
    // gives no caption and is recorded under the notice caption.
    void messagesAreRecordedWithTheirDetails() {
        Prompter::Information(nullptr, QStringLiteral("接收完毕！"));
        Prompter::Error(nullptr, QStringLiteral("系统初始化失败！"), Prompter::kNoticeCaption,
                        QStringLiteral("the database cannot be opened"));
        const auto& asked = Prompter::Asked();
        QCOMPARE(asked.size(), std::size_t{2});
        QCOMPARE(asked[0].kind, Kind::Information);
        QCOMPARE(asked[0].caption, Prompter::kNoticeCaption);
        QCOMPARE(asked[1].kind, Kind::Error);
        QCOMPARE(asked[1].details, QStringLiteral("the database cannot be opened"));
        QCOMPARE(Prompter::UnusedAnswers(), std::size_t{0});
    }

    void aQuestionBoxHasItsButtonsAndDefault_data() { AddRows(QuestionBoxCases()); }
    void aQuestionBoxHasItsButtonsAndDefault() {
        QFETCH(int, index);
        const auto cases = QuestionBoxCases();
        const auto& tested = cases.at(static_cast<std::size_t>(index));
        // The box is built but not shown, so its properties can be read without a modal loop.
        const auto box = osmir::ui::CreateQuestionBox(nullptr, Prompter::kNoticeCaption, kText,
                                                      tested.buttons, tested.defaultAnswer);
        QCOMPARE(box->windowTitle(), Prompter::kNoticeCaption);
        QCOMPARE(box->text(), kText);
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->standardButtons(), tested.shown);
        // defaultButton returns a QPushButton and button a QAbstractButton; QCOMPARE needs both
        // sides to have one type.
        QCOMPARE(static_cast<QAbstractButton*>(box->defaultButton()),
                 box->button(tested.defaultButton));
        QCOMPARE(box->escapeButton(), box->button(tested.escapeButton));
    }

    // The tone changes the icon and nothing else checked here: the buttons and the default are
    // those of a plain Yes/No question.
    void aWarningQuestionBoxHasTheWarningIcon() {
        const auto box = osmir::ui::CreateQuestionBox(nullptr, Prompter::kNoticeCaption, kText,
                                                      QuestionButtons::YesNo, QuestionAnswer::No,
                                                      osmir::ui::QuestionTone::Warning);
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
    }

    // The default must be one of the buttons shown. Cancel is none of a Yes/No box's buttons, so
    // the box is refused when it is created.
    void aYesNoQuestionBoxHasNoCancelDefault() {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 osmir::ui::CreateQuestionBox(nullptr, Prompter::kNoticeCaption,
                                                              kText, QuestionButtons::YesNo,
                                                              QuestionAnswer::Cancel));
    }

    // The real questions, shown and answered with a key: Return takes the default button,
    // Escape the No or Cancel button.
    void aRealQuestionAnswersWithItsDefaultOrEscapeButton_data() { AddRows(RealQuestionCases()); }
    void aRealQuestionAnswersWithItsDefaultOrEscapeButton() {
        QFETCH(int, index);
        const auto cases = RealQuestionCases();
        const auto& tested = cases.at(static_cast<std::size_t>(index));
        // Leaves scripted mode, as otherwise the empty script from init would make the question
        // throw instead of showing its box.
        Prompter::StopScript();
        bool pressed = false;
        // Must be set up before the question, which blocks until it is answered. The timer fires
        // inside the box's own event loop, the one place from which the key can reach it.
        QTimer::singleShot(0, [&pressed, key = tested.key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr) {
                QTest::keyClick(box, key);
                // The key ends the box, but the question returns only after this function has
                // finished, so the captured local variable is still alive and set when it is
                // checked.
                pressed = true;
            }
        });
        // Question gives a bool and QuestionWithCancel an answer; the bool is turned into Yes or
        // No so that one comparison serves both.
        const QuestionAnswer answer =
            tested.buttons == QuestionButtons::YesNo
                ? (Prompter::Question(nullptr, kText, tested.defaultAnswer == QuestionAnswer::Yes)
                       ? QuestionAnswer::Yes
                       : QuestionAnswer::No)
                : Prompter::QuestionWithCancel(nullptr, kText, tested.defaultAnswer);
        // Without this check, a question that returned its default without showing a box would
        // pass the Return rows.
        QVERIFY2(pressed, "the question box was not shown");
        QCOMPARE(answer, tested.expected);
    }

    void anErrorBoxShowsItsCauseAsDetails() {
        const auto box = osmir::ui::CreateMessageBox(
            nullptr, Kind::Error, Prompter::kNoticeCaption, QStringLiteral("系统初始化失败！"),
            QStringLiteral("the database cannot be opened"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->windowTitle(), Prompter::kNoticeCaption);
        QCOMPARE(box->detailedText(), QStringLiteral("the database cannot be opened"));
        // The button Qt adds for opening the details is not a standard button, so Ok is the only
        // one reported. The flags type is spelled out to match the left side.
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // A kind that expects an answer is refused here, because a message box has no buttons to give
    // one; CreateQuestionBox builds those.
    void aMessageBoxIsOfAMessageKind() {
        QCOMPARE(
            osmir::ui::CreateMessageBox(nullptr, Kind::Warning, Prompter::kNoticeCaption, kText)
                ->icon(),
            QMessageBox::Warning);
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            osmir::ui::CreateMessageBox(nullptr, Kind::Question, Prompter::kNoticeCaption, kText));
    }
};

QTEST_MAIN(PrompterTest)
#include "prompter_test.moc"
