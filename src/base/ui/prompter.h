// Every message, question and file dialog of the program goes through here, so that tests can
// script the answers and see what was asked.
#pragma once

#include <QString>

#include <cstddef>
#include <deque>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

class QMessageBox;
class QWidget;

namespace osmir::ui {

struct PromptRecord {
    enum class Kind {
        Information,
        Warning,
        Error,
        Question,
        QuestionWithCancel,
        WarningQuestion,
        OpenFile,
        SaveFile,
        Folder
    };
    Kind kind;
    QString caption;
    QString text;         // of a file dialog: its filter
    QString details = {}; // of an error: its cause
};

// The answer to a question; Cancel only where the question offers it.
enum class QuestionAnswer { Yes, No, Cancel };
enum class QuestionButtons { YesNo, YesNoCancel };
// The icon of a question box: a plain question, or a warning before something is destroyed.
enum class QuestionTone { Question, Warning };

// One scripted answer: to a question, or to a file or folder dialog (a chosen path, or the
// dialog cancelled). An answer of the wrong kind for the prompt it meets fails the test.
class PromptAnswer {
public:
    struct ChosenPath {
        QString path;
    };
    struct CancelledDialog {};
    using Value = std::variant<QuestionAnswer, ChosenPath, CancelledDialog>;

    static PromptAnswer Yes() { return PromptAnswer(QuestionAnswer::Yes); }
    static PromptAnswer No() { return PromptAnswer(QuestionAnswer::No); }
    static PromptAnswer Cancel() { return PromptAnswer(QuestionAnswer::Cancel); }
    // A file or folder; not empty, since an empty path is how a cancelled dialog is returned.
    static PromptAnswer Path(const QString& path);
    static PromptAnswer DialogCancelled() { return PromptAnswer(CancelledDialog{}); }

    [[nodiscard]] const Value& value() const { return value_; }
    [[nodiscard]] QString Describe() const;

private:
    explicit PromptAnswer(Value value) : value_(std::move(value)) {}
    Value value_;
};

class Prompter {
public:
    static inline const QString kNoticeCaption = QStringLiteral("提示");
    static inline const QString kInputErrorCaption = QStringLiteral("错误提示");

    // `details`: what else is to be known of it, shown on request below the text.
    static void Information(QWidget* parent, const QString& text,
                            const QString& caption = kNoticeCaption, const QString& details = {});
    static void Warning(QWidget* parent, const QString& text,
                        const QString& caption = kNoticeCaption);
    // `details`, the cause of the failure that `text` reports, is shown on request below it.
    static void Error(QWidget* parent, const QString& text, const QString& caption = kNoticeCaption,
                      const QString& details = {});
    // Yes/No; the default button is No unless defaultYes; Escape or closing the box is No.
    static bool Question(QWidget* parent, const QString& text, bool defaultYes = false,
                         const QString& caption = kNoticeCaption);
    // Yes/No with the warning icon, for a question before something is destroyed; the default
    // button is No, and Escape or closing the box is No.
    static bool WarningQuestion(QWidget* parent, const QString& text,
                                const QString& caption = kNoticeCaption);
    // Yes/No/Cancel with the given default button; Escape or closing the box is Cancel.
    static QuestionAnswer QuestionWithCancel(QWidget* parent, const QString& text,
                                             QuestionAnswer defaultAnswer,
                                             const QString& caption = kNoticeCaption);
    // File and folder choices; an empty result means cancelled.
    static QString OpenFile(QWidget* parent, const QString& caption, const QString& filter);
    // A name typed without an extension gets `defaultExtension` (with its dot) before the dialog
    // asks whether to overwrite an existing file of that name.
    static QString SaveFile(QWidget* parent, const QString& caption, const QString& filter,
                            const QString& defaultExtension = {});
    static QString Folder(QWidget* parent, const QString& caption);

    // Scripted mode for tests: every prompt is recorded, and every question or file dialog takes
    // the next scripted answer. A prompt without a scripted answer, or whose answer is of the
    // wrong kind, throws std::logic_error.
    // A program started by a test writes its prompts, instead of showing them, to the file that
    // the environment variable OSMIR_PROMPT_LOG names, one line each.
    static void StartScript(std::deque<PromptAnswer> answers = {});
    static void StopScript();
    static const std::vector<PromptRecord>& Asked();
    static void AddAnswer(const PromptAnswer& answer);
    // How many scripted answers no prompt has taken yet.
    static std::size_t UnusedAnswers();
};

// The boxes that the prompts show, built but not shown, so that their buttons and texts can be
// checked. A message box is of an Information, Warning or Error kind.
std::unique_ptr<QMessageBox> CreateMessageBox(QWidget* parent, PromptRecord::Kind kind,
                                              const QString& caption, const QString& text,
                                              const QString& details = {});
std::unique_ptr<QMessageBox> CreateQuestionBox(QWidget* parent, const QString& caption,
                                               const QString& text, QuestionButtons buttons,
                                               QuestionAnswer defaultAnswer,
                                               QuestionTone tone = QuestionTone::Question);

} // namespace osmir::ui
