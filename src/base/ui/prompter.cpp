// Every message, question and file dialog of the program goes through here.
#include "base/ui/prompter.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include <stdexcept>

namespace osmir::ui {

namespace {

struct ScriptState {
    bool active = false;
    std::deque<QString> answers;
    std::vector<PromptRecord> asked;
};

ScriptState& Script() {
    static ScriptState state;
    return state;
}

// The file that OSMIR_PROMPT_LOG names, if any: there the program writes every prompt instead
// of showing it, so that a test that starts the program can read what it said.
const QString& PromptLogFile() {
    static const QString file = qEnvironmentVariable("OSMIR_PROMPT_LOG");
    return file;
}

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
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        return;
    }
    QStringList fields{KindName(record.kind), record.caption, record.text, record.details};
    for (QString& field : fields) {
        field.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    }
    log.write((fields.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
}

// Records the prompt when scripted or logged; returns true when the real dialog must not be
// shown. Logged without a script, a question or file dialog has no answer and fails loudly.
bool Record(PromptRecord::Kind kind, const QString& caption, const QString& text,
            const QString& details = {}) {
    const PromptRecord record{kind, caption, text, details};
    const bool logged = !PromptLogFile().isEmpty();
    if (logged) {
        AppendToLog(record);
    }
    auto& script = Script();
    if (script.active) {
        script.asked.push_back(record);
    }
    return script.active || logged;
}

QString NextAnswer(const QString& text) {
    auto& script = Script();
    if (script.answers.empty()) {
        throw std::logic_error("unscripted prompt: " + text.toStdString());
    }
    QString answer = script.answers.front();
    script.answers.pop_front();
    return answer;
}

void ShowMessage(QWidget* parent, QMessageBox::Icon icon, PromptRecord::Kind kind,
                 const QString& text, const QString& caption, const QString& details = {}) {
    if (Record(kind, caption, text, details)) {
        return;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    if (!details.isEmpty()) {
        box.setDetailedText(details);
    }
    box.exec();
}

} // namespace

void Prompter::Information(QWidget* parent, const QString& text, const QString& caption) {
    ShowMessage(parent, QMessageBox::Information, PromptRecord::Kind::Information, text, caption);
}

void Prompter::Warning(QWidget* parent, const QString& text, const QString& caption) {
    ShowMessage(parent, QMessageBox::Warning, PromptRecord::Kind::Warning, text, caption);
}

void Prompter::Error(QWidget* parent, const QString& text, const QString& caption,
                     const QString& details) {
    ShowMessage(parent, QMessageBox::Critical, PromptRecord::Kind::Error, text, caption, details);
}

bool Prompter::Question(QWidget* parent, const QString& text, bool defaultYes,
                        const QString& caption) {
    if (Record(PromptRecord::Kind::Question, caption, text)) {
        return NextAnswer(text) == QStringLiteral("yes");
    }
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString Prompter::OpenFile(QWidget* parent, const QString& caption, const QString& filter) {
    if (Record(PromptRecord::Kind::OpenFile, caption, filter)) {
        return NextAnswer(caption);
    }
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString Prompter::SaveFile(QWidget* parent, const QString& caption, const QString& filter,
                           const QString& suggestedName) {
    if (Record(PromptRecord::Kind::SaveFile, caption, filter)) {
        return NextAnswer(caption);
    }
    return QFileDialog::getSaveFileName(parent, caption, suggestedName, filter);
}

QString Prompter::Folder(QWidget* parent, const QString& caption) {
    if (Record(PromptRecord::Kind::Folder, caption, QString())) {
        return NextAnswer(caption);
    }
    return QFileDialog::getExistingDirectory(parent, caption);
}

void Prompter::StartScript(std::deque<QString> answers) {
    auto& script = Script();
    script.active = true;
    script.answers = std::move(answers);
    script.asked.clear();
}

void Prompter::StopScript() {
    Script() = ScriptState{};
}

const std::vector<PromptRecord>& Prompter::Asked() {
    return Script().asked;
}

void Prompter::AddAnswer(const QString& answer) {
    Script().answers.push_back(answer);
}

} // namespace osmir::ui
