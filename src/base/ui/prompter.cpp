// Every message, question and file dialog of the program goes through here.
#include "base/ui/prompter.h"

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

// Records the prompt when scripted; returns true when the real dialog must not be shown.
bool Record(PromptRecord::Kind kind, const QString& caption, const QString& text,
            const QString& details = {}) {
    auto& script = Script();
    if (!script.active) {
        return false;
    }
    script.asked.push_back(PromptRecord{kind, caption, text, details});
    return true;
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
