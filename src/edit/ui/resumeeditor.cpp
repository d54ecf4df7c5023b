// The resume editor over the resume cell. Sizes are in points at 96 dots per inch, the
// resolution the resume box measures at, so that the editor wraps as the cell will.
#include "edit/ui/resumeeditor.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlockFormat>
#include <QTextCursor>

namespace osmir::ui {

namespace {

// Holds the resume while it is typed and reports what happens as signals instead of acting on it.
// Fill turns points into pixels at a fixed density, loads the text with a hanging indent for its
// paragraphs and clears the modified flag; Text hands the content back with CR LF line ends. Paste
// and drop pass through the two mime data overrides, which let in plain text only.
constexpr int kDotsPerInch = 96;
constexpr int kPointsPerInch = 72;
constexpr int kInitialPixels = 16;

qreal PixelsOf(int points) {
    // 12 points become 12 * 96 / 72 = 16 pixels. The cast comes first so that fractions survive:
    // 14 points give 18.67, which Fill rounds to 19 for the face.
    return static_cast<qreal>(points) * kDotsPerInch / kPointsPerInch;
}

} // namespace

TResumeEditor::TResumeEditor(QWidget* parent) : QTextEdit(parent), menu_(new QMenu(this)) {
    setObjectName(QStringLiteral("edtJL"));
    setAcceptRichText(false);
    // A scroll bar that is always there keeps the text width the same whether or not the text
    // overflows, so lines do not rewrap when it grows.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont face(QStringLiteral("仿宋_GB2312"));
    face.setPixelSize(kInitialPixels);
    setFont(face);

    menu_->setObjectName(QStringLiteral("pmJL"));
    connect(AddMenuAction(QStringLiteral("mniCut"), QStringLiteral("剪切(&T)")),
            &QAction::triggered, this, &QTextEdit::cut);
    connect(AddMenuAction(QStringLiteral("mniCopy"), QStringLiteral("复制(&C)")),
            &QAction::triggered, this, &QTextEdit::copy);
    connect(AddMenuAction(QStringLiteral("mniPaste"), QStringLiteral("粘贴(&P)")),
            &QAction::triggered, this, &QTextEdit::paste);
    connect(AddMenuAction(QStringLiteral("mniSelAll"), QStringLiteral("全选(&A)")),
            &QAction::triggered, this, &QTextEdit::selectAll);
    connect(AddMenuAction(QStringLiteral("mniFormat"), QStringLiteral("格式化简历(&F)")),
            &QAction::triggered, this, &TResumeEditor::FormatRequested);
    hide();
}

QAction* TResumeEditor::AddMenuAction(const QString& objectName, const QString& caption) {
    QAction* action = menu_->addAction(caption);
    action->setObjectName(objectName);
    return action;
}

void TResumeEditor::Fill(const QString& text, int points, int indentPoints) {
    clear();
    QFont face = font();
    face.setPixelSize(qRound(PixelsOf(points)));
    setFont(face);
    document()->setDefaultFont(face);
    QString lines = text;
    // CR LF pairs go first; replacing the lone CR first would turn each pair into two line breaks.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(lines);

    // The first line of a paragraph starts at the margin, the lines it wraps onto behind it.
    QTextBlockFormat hanging;
    const qreal indent = PixelsOf(indentPoints);
    hanging.setLeftMargin(indent);
    // The negative indent cancels the margin for the first line: with an indent of 24 pixels it
    // starts at 0 and the wrapped lines at 24.
    hanging.setTextIndent(-indent);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    // Comes after setPlainText, which replaces the paragraphs that would carry the format.
    all.mergeBlockFormat(hanging);

    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
    // Formatting counts as a change too, so the flag is cleared last; from here on it tells of
    // later edits only.
    document()->setModified(false);
}

QString TResumeEditor::Text() const {
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void TResumeEditor::keyPressEvent(QKeyEvent* event) {
    // Sent before the base class handles the key, so a directly connected receiver still sees the
    // text without it.
    emit KeyPressed();
    QTextEdit::keyPressEvent(event);
}

void TResumeEditor::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    // The isVisible test also leaves out a focus loss that arrives when the editor is already
    // hidden.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason &&
        isVisible()) {
        emit Left();
    }
}

void TResumeEditor::contextMenuEvent(QContextMenuEvent* event) {
    menu_->exec(event->globalPos());
}

bool TResumeEditor::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void TResumeEditor::insertFromMimeData(const QMimeData* source) {
    if (source->hasText()) {
        // insertPlainText ignores formatting and markup, so pasted text cannot bring in another
        // face.
        insertPlainText(source->text());
    }
}

} // namespace osmir::ui
