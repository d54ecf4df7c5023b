// Every message, question and file dialog of the program goes through here.
#include "base/ui/prompter.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <stdexcept>
#include <string>

namespace osmir::ui {

namespace {

// The active flag is separate from the queue because a script may hold no answers: StartScript()
// with none still records prompts and hides messages, while a question then throws.
struct ScriptState {
    bool active = false;
    std::deque<PromptAnswer> answers;
    std::vector<PromptRecord> asked;
};

// The one state that the scripting methods and the prompts share, created on first use. It is
// returned by reference, so callers must bind a reference to change it and not a copy.
ScriptState& Script() {
    static ScriptState state;
    return state;
}

// The file that OSMIR_PROMPT_LOG names, if any: there the program writes every prompt instead
// of showing it, so that a test that starts the program can read what it said.
const QString& PromptLogFile() {
    // Read once, on the first call, so later changes to the environment variable have no effect.
    // When it is unset the name is empty, which Record takes as logging switched off.
    static const QString file = qEnvironmentVariable("OSMIR_PROMPT_LOG");
    return file;
}

// The name becomes the first field of a log line. The switch has no default label, so a compiler
// can warn when a new kind is left without a name.
QString KindName(PromptRecord::Kind kind) {
    switch (kind) {
    case PromptRecord::Kind::Information:
        return QStringLiteral("Information");
    case PromptRecord::Kind::Warning:
        return QStringLiteral("Warning");
    case PromptRecord::Kind::Error:
        return QStringLiteral("Error");
    case PromptRecord::Kind::Question:
        return QStringLiteral("Question");
    case PromptRecord::Kind::QuestionWithCancel:
        return QStringLiteral("QuestionWithCancel");
    case PromptRecord::Kind::WarningQuestion:
        return QStringLiteral("WarningQuestion");
    case PromptRecord::Kind::OpenFile:
        return QStringLiteral("OpenFile");
    case PromptRecord::Kind::SaveFile:
        return QStringLiteral("SaveFile");
    case PromptRecord::Kind::Folder:
        return QStringLiteral("Folder");
    }
    return {};
}

// One line per prompt: kind, caption, text and details, separated by tabs, line breaks as "\n".
void AppendToLog(const PromptRecord& record) {
    QFile log(PromptLogFile());
    // Append mode keeps the earlier prompts. A log that cannot be opened loses this line without
    // an error, and Record still keeps the dialog from being shown.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        return;
    }
    QStringList fields{KindName(record.kind), record.caption, record.text, record.details};
    for (QString& field : fields) {
        // A text of two lines, "a" and "b", is written as a\nb with a literal backslash, so one
        // prompt stays on one line of the log.
        field.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    }
    // Empty fields keep their tabs: a Folder prompt with caption "c" is written as Folder, tab, c,
    // tab, tab, so a reader can rely on the field positions.
    log.write((fields.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
}

// Records the prompt when scripted or logged; returns true when the real dialog must not be
// shown. Logged without a script, a question or file dialog has no answer and fails loudly.
bool Record(PromptRecord::Kind kind, const QString& caption, const QString& text,
            const QString& details = {}) {
    const PromptRecord record{kind, caption, text, details};
    // Logging and scripting are independent: with both on, a prompt goes to the log and to the
    // script's record.
    const bool logged = !PromptLogFile().isEmpty();
    if (logged) {
        AppendToLog(record);
    }
    auto& script = Script();
    if (script.active) {
        // The record is stored before the caller takes an answer, so a prompt that then throws for
        // want of one is still listed by Asked().
        script.asked.push_back(record);
    }
    return script.active || logged;
}

// Takes answers in the order they were queued. The prompt's text serves only to identify it in the
// exception.
PromptAnswer NextAnswer(const QString& prompt) {
    auto& script = Script();
    if (script.answers.empty()) {
        throw std::logic_error("unscripted prompt: " + prompt.toStdString());
    }
    // Copied out first, because pop_front destroys the element that front() refers to.
    PromptAnswer answer = script.answers.front();
    script.answers.pop_front();
    return answer;
}

// Being noreturn, it lets callers go on as if the kind matched: NextQuestionAnswer dereferences
// its pointer after the check, and NextDialogAnswer ends without a return.
[[noreturn]] void ThrowMismatch(const PromptAnswer& answer, const char* expected,
                                const QString& prompt) {
    throw std::logic_error("scripted answer " + answer.Describe().toStdString() + " given to " +
                           expected + ": " + prompt.toStdString());
}

// The answer has already left the queue when its kind is checked, so a mismatch uses it up as
// well.
QuestionAnswer NextQuestionAnswer(const QString& text, QuestionButtons buttons) {
    const PromptAnswer answer = NextAnswer(text);
    const auto* question = std::get_if<QuestionAnswer>(&answer.value());
    if (question == nullptr) {
        ThrowMismatch(answer, "a question", text);
    }
    // A Yes/No box has no Cancel button, so a scripted Cancel is refused here instead of being
    // read as No by AskYesNo.
    if (*question == QuestionAnswer::Cancel && buttons == QuestionButtons::YesNo) {
        ThrowMismatch(answer, "a Yes/No question", text);
    }
    return *question;
}

// The chosen path, or empty for a cancelled dialog.
QString NextDialogAnswer(const QString& caption) {
    const PromptAnswer answer = NextAnswer(caption);
    if (const auto* chosen = std::get_if<PromptAnswer::ChosenPath>(&answer.value())) {
        return chosen->path;
    }
    // An empty result can only mean cancelled, since PromptAnswer::Path refuses an empty path.
    if (std::holds_alternative<PromptAnswer::CancelledDialog>(answer.value())) {
        return {};
    }
    ThrowMismatch(answer, "a file dialog", caption);
}

// Translates an answer into the button that stands for it, for use as a box's default button.
QMessageBox::StandardButton ButtonOf(QuestionAnswer answer) {
    switch (answer) {
    case QuestionAnswer::Yes:
        return QMessageBox::Yes;
    case QuestionAnswer::No:
        return QMessageBox::No;
    case QuestionAnswer::Cancel:
        return QMessageBox::Cancel;
    }
    throw std::invalid_argument("unknown question answer");
}

// A message needs no answer, so under a script it is recorded and leaves the queue untouched.
void ShowMessage(QWidget* parent, PromptRecord::Kind kind, const QString& text,
                 const QString& caption, const QString& details = {}) {
    if (Record(kind, caption, text, details)) {
        return;
    }
    // exec() blocks until the box is closed; the temporary pointer then deletes the box at the end
    // of the statement, even when it has a parent.
    CreateMessageBox(parent, kind, caption, text, details)->exec();
}

bool AskYesNo(QWidget* parent, PromptRecord::Kind kind, QuestionTone tone, const QString& text,
              bool defaultYes, const QString& caption) {
    if (Record(kind, caption, text)) {
        // Under a script the default button plays no part; the queued answer alone decides.
        return NextQuestionAnswer(text, QuestionButtons::YesNo) == QuestionAnswer::Yes;
    }
    const auto box = CreateQuestionBox(parent, caption, text, QuestionButtons::YesNo,
                                       defaultYes ? QuestionAnswer::Yes : QuestionAnswer::No, tone);
    // Escape and closing the box come back as No, so only a real Yes gives true.
    return box->exec() == QMessageBox::Yes;
}

} // namespace

// The check runs while the script is being built, so a bad entry fails there and not at the prompt
// that would take it.
PromptAnswer PromptAnswer::Path(const QString& path) {
    if (path.isEmpty()) {
        throw std::invalid_argument("a chosen path is not empty; script DialogCancelled instead");
    }
    return PromptAnswer(ChosenPath{path});
}

// Supplies the wording for ThrowMismatch; a chosen path /tmp/a.txt reads as path "/tmp/a.txt".
QString PromptAnswer::Describe() const {
    if (const auto* question = std::get_if<QuestionAnswer>(&value_)) {
        switch (*question) {
        case QuestionAnswer::Yes:
            return QStringLiteral("Yes");
        case QuestionAnswer::No:
            return QStringLiteral("No");
        case QuestionAnswer::Cancel:
            return QStringLiteral("Cancel");
        }
    }
    if (const auto* chosen = std::get_if<ChosenPath>(&value_)) {
        return QStringLiteral("path \"%1\"").arg(chosen->path);
    }
    // With questions and paths handled above, a cancelled dialog is the alternative left.
    return QStringLiteral("dialog cancelled");
}

// The caller owns the box through the returned pointer; the parent only places it and makes it
// modal to that window. The box must be released before the parent is destroyed.
std::unique_ptr<QMessageBox> CreateMessageBox(QWidget* parent, PromptRecord::Kind kind,
                                              const QString& caption, const QString& text,
                                              const QString& details) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (kind) {
    case PromptRecord::Kind::Information:
        icon = QMessageBox::Information;
        break;
    case PromptRecord::Kind::Warning:
        icon = QMessageBox::Warning;
        break;
    case PromptRecord::Kind::Error:
        icon = QMessageBox::Critical;
        break;
    // Questions and file dialogs are refused, as a box with a lone OK button could not return
    // their answer.
    default:
        throw std::invalid_argument("not a kind of message box");
    }
    auto box = std::make_unique<QMessageBox>(icon, caption, text, QMessageBox::Ok, parent);
    // Setting a detailed text adds a button that unfolds it, so the box gets one only when there
    // is something to show.
    if (!details.isEmpty()) {
        box->setDetailedText(details);
    }
    return box;
}

std::unique_ptr<QMessageBox> CreateQuestionBox(QWidget* parent, const QString& caption,
                                               const QString& text, QuestionButtons buttons,
                                               QuestionAnswer defaultAnswer, QuestionTone tone) {
    // Checked before the box is built, because the default button must be one of the buttons
    // shown.
    if (defaultAnswer == QuestionAnswer::Cancel && buttons == QuestionButtons::YesNo) {
        throw std::invalid_argument("a Yes/No question has no Cancel button");
    }
    const bool withCancel = buttons == QuestionButtons::YesNoCancel;
    QMessageBox::StandardButtons shown = QMessageBox::Yes | QMessageBox::No;
    if (withCancel) {
        shown |= QMessageBox::Cancel;
    }
    const QMessageBox::Icon icon =
        tone == QuestionTone::Warning ? QMessageBox::Warning : QMessageBox::Question;
    auto box = std::make_unique<QMessageBox>(icon, caption, text, shown, parent);
    box->setDefaultButton(ButtonOf(defaultAnswer));
    // The result exec() gives for Escape or a closed box: Cancel where it is offered, otherwise
    // No, so dismissing the box never counts as Yes.
    box->setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::No);
    return box;
}

void Prompter::Information(QWidget* parent, const QString& text, const QString& caption,
                           const QString& details) {
    ShowMessage(parent, PromptRecord::Kind::Information, text, caption, details);
}

void Prompter::Warning(QWidget* parent, const QString& text, const QString& caption) {
    ShowMessage(parent, PromptRecord::Kind::Warning, text, caption);
}

void Prompter::Error(QWidget* parent, const QString& text, const QString& caption,
                     const QString& details) {
    ShowMessage(parent, PromptRecord::Kind::Error, text, caption, details);
}

bool Prompter::Question(QWidget* parent, const QString& text, bool defaultYes,
                        const QString& caption) {
    return AskYesNo(parent, PromptRecord::Kind::Question, QuestionTone::Question, text, defaultYes,
                    caption);
}

bool Prompter::WarningQuestion(QWidget* parent, const QString& text, const QString& caption) {
    return AskYesNo(parent, PromptRecord::Kind::WarningQuestion, QuestionTone::Warning, text, false,
                    caption);
}

QuestionAnswer Prompter::QuestionWithCancel(QWidget* parent, const QString& text,
                                            QuestionAnswer defaultAnswer, const QString& caption) {
    if (Record(PromptRecord::Kind::QuestionWithCancel, caption, text)) {
        // Cancel is accepted here, unlike in AskYesNo, and the default answer is ignored.
        return NextQuestionAnswer(text, QuestionButtons::YesNoCancel);
    }
    const auto box =
        CreateQuestionBox(parent, caption, text, QuestionButtons::YesNoCancel, defaultAnswer);
    switch (box->exec()) {
    case QMessageBox::Yes:
        return QuestionAnswer::Yes;
    case QMessageBox::No:
        return QuestionAnswer::No;
    default: // Cancel, or the box closed
        return QuestionAnswer::Cancel;
    }
}

// The filter is recorded as the prompt's text, while the caption identifies the prompt if its
// answer is missing or of the wrong kind.
QString Prompter::OpenFile(QWidget* parent, const QString& caption, const QString& filter) {
    if (Record(PromptRecord::Kind::OpenFile, caption, filter)) {
        return NextDialogAnswer(caption);
    }
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString Prompter::SaveFile(QWidget* parent, const QString& caption, const QString& filter,
                           const QString& defaultExtension) {
    if (Record(PromptRecord::Kind::SaveFile, caption, filter)) {
        // As the dialog does: a name without an extension gets the default one.
        QString answer = NextDialogAnswer(caption);
        // Only the last part of the path counts: with ".pdf", /tmp/v1.2/report becomes
        // /tmp/v1.2/report.pdf, while report.txt stays as it is. An empty answer is left empty so
        // that it still means cancelled.
        if (!answer.isEmpty() && QFileInfo(answer).suffix().isEmpty()) {
            answer += defaultExtension;
        }
        return answer;
    }
    // Built by hand because the static getSaveFileName has no parameter for a default suffix.
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Given without its dot: ".pdf" becomes "pdf", and "pdf" passes unchanged. It is set before
    // exec() so that the dialog's overwrite question concerns the completed name.
    dialog.setDefaultSuffix(defaultExtension.startsWith(QLatin1Char('.')) ? defaultExtension.mid(1)
                                                                          : defaultExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

QString Prompter::Folder(QWidget* parent, const QString& caption) {
    if (Record(PromptRecord::Kind::Folder, caption, QString())) {
        return NextDialogAnswer(caption);
    }
    return QFileDialog::getExistingDirectory(parent, caption);
}

// Starting again discards the answers and records left from an earlier script.
void Prompter::StartScript(std::deque<PromptAnswer> answers) {
    auto& script = Script();
    script.active = true;
    script.answers = std::move(answers);
    script.asked.clear();
}

void Prompter::StopScript() {
    // Clears the records and the queue too, so Asked() and UnusedAnswers() must be read before
    // this call.
    Script() = ScriptState{};
}

// Refers to the live list, which grows with later prompts and is emptied by StartScript and
// StopScript; copy it to keep it.
const std::vector<PromptRecord>& Prompter::Asked() {
    return Script().asked;
}

// Queues behind the existing answers and does not switch scripted mode on.
void Prompter::AddAnswer(const PromptAnswer& answer) {
    Script().answers.push_back(answer);
}

std::size_t Prompter::UnusedAnswers() {
    return Script().answers.size();
}

} // namespace osmir::ui
