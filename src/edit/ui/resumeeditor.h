// The resume editor `edtJL`: a text box laid over the resume cell while the resume is typed,
// in the face the resume is printed in, with its own menu `pmJL`. It takes pasted and dropped
// text as plain text only, and tells the window of every key, of being left and of its menu's
// "格式化简历"; what follows from them is the registration rules' business.
#pragma once

#include <QString>
#include <QTextEdit>

class QAction;
class QMenu;
class QMimeData;

namespace osmir::ui {

class TResumeEditor : public QTextEdit {
    Q_OBJECT

public:
    explicit TResumeEditor(QWidget* parent = nullptr);

    // Replaces the content: `text` (lines separated by CR LF) at `points` in the resume's face,
    // the lines a paragraph wraps onto indented by `indentPoints`, the caret at the end.
    void Fill(const QString& text, int points, int indentPoints);
    // The content, lines separated by CR LF.
    QString Text() const;

    QMenu& Menu() const { return *menu_; }

signals:
    void KeyPressed();
    // The focus went elsewhere in the window (not to the editor's own menu, nor away with the
    // window).
    void Left();
    void FormatRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    QAction* AddMenuAction(const QString& objectName, const QString& caption);

    QMenu* menu_;
};

} // namespace osmir::ui
