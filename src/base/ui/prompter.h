// Every message, question and file dialog of the program goes through here, so that tests can
// script the answers and see what was asked.
#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

class QWidget;

namespace osmir::ui {

struct PromptRecord {
    enum class Kind { Information, Warning, Error, Question, OpenFile, SaveFile, Folder };
    Kind kind;
    QString caption;
    QString text;
    QString details = {}; // of an error: its cause
};

class Prompter {
public:
    static inline const QString kNoticeCaption = QStringLiteral("提示");
    static inline const QString kInputErrorCaption = QStringLiteral("错误提示");

    static void Information(QWidget* parent, const QString& text,
                            const QString& caption = kNoticeCaption);
    static void Warning(QWidget* parent, const QString& text,
                        const QString& caption = kNoticeCaption);
    // `details`, the cause of the failure that `text` reports, is shown on request below it.
    static void Error(QWidget* parent, const QString& text, const QString& caption = kNoticeCaption,
                      const QString& details = {});
    // Yes/No; the default button is No unless defaultYes.
    static bool Question(QWidget* parent, const QString& text, bool defaultYes = false,
                         const QString& caption = kNoticeCaption);
    // File and folder choices; an empty result means cancelled.
    static QString OpenFile(QWidget* parent, const QString& caption, const QString& filter);
    static QString SaveFile(QWidget* parent, const QString& caption, const QString& filter,
                            const QString& suggestedName = {});
    static QString Folder(QWidget* parent, const QString& caption);

    // Scripted mode for tests: every prompt is recorded, and every question or file dialog takes
    // the next scripted answer; a question without a scripted answer fails loudly.
    // A program started by a test writes its prompts, instead of showing them, to the file that
    // the environment variable OSMIR_PROMPT_LOG names, one line each.
    static void StartScript(std::deque<QString> answers = {});
    static void StopScript();
    static const std::vector<PromptRecord>& Asked();
    static void AddAnswer(const QString& answer);
};

} // namespace osmir::ui
