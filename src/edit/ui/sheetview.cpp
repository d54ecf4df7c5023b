// The sheet view: painting, scrolling, the host's events and the in-place editor.
#include "edit/ui/sheetview.h"

#include "edit/sheet.h"
#include "edit/sheetevents.h"
#include "edit/ui/sheetkeys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRegion>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>
#include <vector>

namespace osmir::ui {
namespace {

using edit::TCellPos;
using edit::TCellRange;

// Cell texts cross between the sheet and Qt as UTF-8: fromStdString decodes it here, toStdString
// encodes it in FromQt.
QString ToQt(const std::string& text) {
    return QString::fromStdString(text);
}
std::string FromQt(const QString& text) {
    return text.toStdString();
}

// A character the user types into a cell: text without control characters.
bool IsTypedText(const QString& text) {
    // The text of a modifier alone is empty, and Backspace, Enter and Escape carry control
    // characters such as U+0008, so none of them opens an editor through HandleKey.
    return !text.isEmpty() && std::ranges::none_of(text, [](QChar c) {
        return c.isNonCharacter() || c.category() == QChar::Other_Control;
    });
}

Qt::Alignment HorizontalAlignment(edit::THorzAlign align) {
    switch (align) {
    case edit::THorzAlign::Center:
        return Qt::AlignHCenter;
    case edit::THorzAlign::Right:
        return Qt::AlignRight;
    case edit::THorzAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

// Calls EndMenu however the menu ends.
class TMenuBracket {
public:
    // Held by contextMenuEvent from before the host is asked until after its command has run, the
    // early return for an empty menu included.
    explicit TMenuBracket(edit::TSheet& sheet) : sheet_(sheet) { sheet_.BeginMenu(); }
    ~TMenuBracket() { sheet_.EndMenu(); }
    // A copy would call EndMenu a second time for one BeginMenu.
    TMenuBracket(const TMenuBracket&) = delete;
    TMenuBracket& operator=(const TMenuBracket&) = delete;

private:
    edit::TSheet& sheet_;
};

} // namespace

// Both editors are children of the viewport, so Qt deletes them and they are placed in viewport
// coordinates. They are created once and reused for every edit. The sheet must outlive the view,
// whose destructor still calls it.
TSheetView::TSheetView(edit::TSheet& sheet, edit::TSheetEvents& host, QWidget* parent)
    : QAbstractScrollArea(parent), sheet_(sheet), host_(host),
      lineEditor_(new QLineEdit(viewport())), textEditor_(new QPlainTextEdit(viewport())) {
    setObjectName(QStringLiteral("Cell1"));
    setFocusPolicy(Qt::StrongFocus);
    // Without this Qt sends the view no input method events, and composed text could not open an
    // editor.
    setAttribute(Qt::WA_InputMethodEnabled);
    // Qt no longer clears the viewport before painting, so paintEvent has to cover every pixel
    // itself, those beyond the sheet included.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    lineEditor_->setObjectName(QStringLiteral("sheetLineEditor"));
    textEditor_->setObjectName(QStringLiteral("sheetTextEditor"));
    for (QWidget* editor :
         {static_cast<QWidget*>(lineEditor_), static_cast<QWidget*>(textEditor_)}) {
        editor->hide();
        // eventFilter sees the editor's keys and its loss of focus before the editor does; this is
        // how Enter, Tab and Escape end an edit.
        editor->installEventFilter(this);
    }
    lineEditor_->setFrame(false);
    textEditor_->setFrameShape(QFrame::NoFrame);
    textEditor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textEditor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sheet_.AddObserver(*this);
    // The sheet may already have its rows and columns, and its notices only tell of later changes.
    LayOut();
}

TSheetView::~TSheetView() {
    // The editors outlive this part of the view while the base destroys its children.
    lineEditor_->removeEventFilter(this);
    textEditor_->removeEventFilter(this);
    // From here on the sheet must not call a view that is being destroyed.
    sheet_.RemoveObserver(*this);
}

// --- geometry --------------------------------------------------------------------------------

QPoint TSheetView::Scrolled() const {
    // A sheet pixel minus this is a viewport pixel: with the vertical bar at 40, sheet y 100 is
    // drawn at viewport y 60.
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

// In viewport coordinates and for the whole merged range, whichever of its cells is asked for.
// Empty for a cell outside the sheet or one whose rows are all hidden; callers test for that.
QRect TSheetView::CellRect(int col, int row) const {
    if (!sheet_.Contains(col, row)) {
        return {};
    }
    const QRect rect = layout_.RangeRect(sheet_.GetMergedRange(col, row));
    return rect.isEmpty() ? QRect() : rect.translated(-Scrolled());
}

// Any point of a merged range gives the range's first cell, the one that holds its text and look.
// A column of 0 means that the point lies outside the sheet.
TCellPos TSheetView::CellAt(QPoint viewportPoint) const {
    const TCellPos cell = layout_.CellAt(viewportPoint + Scrolled());
    if (cell.col == 0) {
        return cell;
    }
    const TCellRange range = sheet_.GetMergedRange(cell.col, cell.row);
    return {range.col1, range.row1};
}

QSize TSheetView::SheetPixelSize() const {
    return {layout_.Width(), layout_.Height()};
}

// Moves, edits and the clipboard compare and address cells by this first cell, so two positions
// within one merged range count as the same cell. Callers test for column 0 when there is no
// current cell.
TCellPos TSheetView::CurrentFirstCell() const {
    const int col = sheet_.GetCurrentCol();
    const int row = sheet_.GetCurrentRow();
    if (!sheet_.Contains(col, row)) {
        return {};
    }
    const TCellRange range = sheet_.GetMergedRange(col, row);
    return {range.col1, range.row1};
}

// The layout comes first because the other two steps read it. Changing a scroll range can clamp
// the bar's value and run scrollContentsBy at once, which needs the new edges as well. The editor
// is placed even if nothing scrolled, since its cell may have moved or changed size.
void TSheetView::LayOut() {
    layout_.Build(sheet_);
    UpdateScrollBars();
    PlaceEditor();
}

void TSheetView::UpdateScrollBars() {
    const QSize visible = viewport()->size();
    // A sheet 1000 pixels high in a view of 600 scrolls from 0 to 400. A sheet that fits would
    // give a negative end, so 0 is used and the bar has nowhere to go.
    verticalScrollBar()->setRange(0, std::max(0, layout_.Height() - visible.height()));
    verticalScrollBar()->setPageStep(visible.height());
    verticalScrollBar()->setSingleStep(edit::TSheet::kDefaultRowHeight);
    horizontalScrollBar()->setRange(0, std::max(0, layout_.Width() - visible.width()));
    horizontalScrollBar()->setPageStep(visible.width());
    horizontalScrollBar()->setSingleStep(edit::TSheet::kDefaultColWidth);
}

// The host may have set the sheet's top row: scroll to it. The view keeps the sheet's top row
// up to date whenever it scrolls, so a difference can only come from the host.
void TSheetView::ShowTopRowOfSheet() {
    const int topRow = sheet_.GetTopRow();
    // topRowShown_ is the row that scrollContentsBy last wrote to the sheet.
    if (topRow >= 1 && topRow != topRowShown_) {
        verticalScrollBar()->setValue(layout_.RowTop(topRow));
    }
}

// Scrolls as little as needed and leaves a fully visible cell where it is.
void TSheetView::ScrollToCell(int col, int row) {
    const QRect rect = CellRect(col, row);
    if (rect.isEmpty()) {
        return;
    }
    const QRect visible = viewport()->rect();
    QScrollBar& vertical = *verticalScrollBar();
    if (rect.bottom() > visible.bottom()) {
        // With a view 300 high (bottom 299), a cell from 280 to 319 scrolls by min(20, 280) = 20.
        // One from 50 to 449 can't fit: min(150, 50) = 50 brings its top to the view's edge
        // instead of pushing it out. scrollContentsBy may then go on to the next row's edge, which
        // is never past the cell's top.
        vertical.setValue(vertical.value() +
                          std::min(rect.bottom() - visible.bottom(), rect.top()));
    } else if (rect.top() < 0) {
        vertical.setValue(vertical.value() + rect.top());
    }
    // `rect` is still good here: the vertical scrolling has not changed its left and right.
    QScrollBar& horizontal = *horizontalScrollBar();
    if (rect.right() > visible.right()) {
        horizontal.setValue(horizontal.value() +
                            std::min(rect.right() - visible.right(), rect.left()));
    } else if (rect.left() < 0) {
        horizontal.setValue(horizontal.value() + rect.left());
    }
}

QSize TSheetView::sizeHint() const {
    const int frame = 2 * frameWidth();
    // Wide enough for every column beside the vertical scroll bar; the height stops at 600 pixels
    // and longer sheets scroll.
    return {layout_.Width() + frame + verticalScrollBar()->sizeHint().width(),
            std::min(layout_.Height(), 600) + frame};
}

// --- painting and scrolling ------------------------------------------------------------------

void TSheetView::SetFocusHintVisible(bool visible) {
    focusHint_ = visible;
    viewport()->update();
}

// `area` is in sheet pixels, and the painter must already be translated so that the sheet's corner
// is its origin.
void TSheetView::RenderSheet(QPainter& painter, const QRect& area) {
    // Only a changed number of rows or columns is noticed here. New widths, heights or hidden rows
    // need Redrawn or RowsVisibilityChanged.
    if (layout_.ColCount() != sheet_.GetColCount() || layout_.RowCount() != sheet_.GetRowCount()) {
        LayOut(); // resized without a Redraw
    }
    painter_.Paint(painter, sheet_, layout_, area);
}

void TSheetView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPoint scrolled = Scrolled();
    // The cells paint their own backgrounds: only what lies beyond the sheet is filled here.
    const QRegion beyond = QRegion(event->rect()).subtracted(QRect(-scrolled, SheetPixelSize()));
    for (const QRect& rect : beyond) {
        painter.fillRect(rect, palette().color(QPalette::Window));
    }
    // The painter moves one way and the asked area the other: with the bar at 40, a strip at
    // viewport y 10 shows the sheet from y 50.
    painter.translate(-scrolled);
    RenderSheet(painter, event->rect().translated(scrolled));
    // Depends on the focus and on the editor being closed, which is why the focus events and the
    // start and end of an edit repaint the viewport.
    if (focusHint_ && hasFocus() && !edit_.open) {
        const TCellPos current = CurrentFirstCell();
        const QRect rect = layout_.RangeRect(sheet_.GetMergedRange(current.col, current.row));
        if (!rect.isEmpty()) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            // drawRect draws its right and bottom lines one pixel beyond the rectangle, hence 3
            // there against 2: in a cell covering x 0 to 99 the lines fall on 2 and 97, two pixels
            // in on both sides.
            painter.drawRect(rect.adjusted(2, 2, -3, -3));
        }
    }
}

void TSheetView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The layout is in sheet pixels and doesn't depend on the view's size; only the scroll ranges
    // do.
    UpdateScrollBars();
}

// Rows scroll whole: the sheet's top row starts at the top of the view (the registration form
// places its resume editor from the top row's edge), unless the sheet's end is reached.
void TSheetView::scrollContentsBy(int /*dx*/, int dy) {
    QScrollBar& vertical = *verticalScrollBar();
    const int value = vertical.value();
    const int topRow = layout_.RowAt(value);
    // With rows 20 high, a value of 25 lies in row 2: scrolling down it goes on to 40, scrolling
    // up back to 20. A purely horizontal move has dy 0 and is left alone, and the maximum is
    // accepted though it may cut a row, or the sheet's end could not be reached.
    if (dy != 0 && topRow >= 1 && value != layout_.RowTop(topRow) && value != vertical.maximum()) {
        // Down to the next row's edge when the sheet moved up, else back to this row's edge.
        vertical.setValue(
            std::min(layout_.RowTop(dy < 0 ? topRow + 1 : topRow), vertical.maximum()));
        // setValue has already run this method again for the corrected value, and that inner call
        // recorded the row and repainted.
        return;
    }
    if (topRow >= 1) {
        // Written together with the sheet's top row, so that ShowTopRowOfSheet finds no difference
        // after the view's own scrolling.
        topRowShown_ = topRow;
        sheet_.SetTopRow(topRow);
    }
    // The viewport's children are not shifted by this override, so an open editor has to be moved
    // to its cell's new place.
    PlaceEditor();
    viewport()->update();
}

// --- the sheet's notices ---------------------------------------------------------------------

void TSheetView::CurrentCellChanged(int /*oldCol*/, int /*oldRow*/, int col, int row) {
    // Compared by the range's first cell: moving within the merged range being edited keeps the
    // edit open.
    const TCellRange range = sheet_.GetMergedRange(col, row);
    if (edit_.open && (edit_.col != range.col1 || edit_.row != range.row1)) {
        FinishEdit(true); // the edit belongs to the cell it started on
    }
    ScrollToCell(col, row);
    viewport()->update();
}

void TSheetView::Redrawn() {
    // Has to precede ShowTopRowOfSheet, which needs the new row edges and a scroll range that
    // reaches them.
    LayOut();
    ShowTopRowOfSheet();
    viewport()->update();
}

void TSheetView::EditEnded() {
    // The typed text is kept, and the host still gets its OnEditFinish.
    FinishEdit(true);
}

void TSheetView::RowsVisibilityChanged() {
    // A hidden row is zero high, so hiding or showing one moves the edges of all rows below it.
    LayOut();
    viewport()->update();
}

// --- mouse and menus -------------------------------------------------------------------------

bool TSheetView::MoveCurrentTo(TCellPos cell) {
    // Read before the move, since OnSelChanged reports the old position after it.
    const int oldCol = sheet_.GetCurrentCol();
    const int oldRow = sheet_.GetCurrentRow();
    // A press within the current merged range succeeds without asking or telling the host.
    if (cell == CurrentFirstCell()) {
        return true;
    }
    // Preset to yes: a host that leaves it untouched allows the move.
    int approve = 1;
    host_.OnAllowMove(oldCol, oldRow, cell.col, cell.row, approve);
    if (approve == 0) {
        return false;
    }
    sheet_.MoveTo(cell.col, cell.row);
    host_.OnSelChanged(oldCol, oldRow, cell.col, cell.row);
    // The host may have moved on during OnSelChanged. False then keeps PressAt from working a
    // button or list of a cell that is no longer current.
    return sheet_.GetCurrentCol() == cell.col && sheet_.GetCurrentRow() == cell.row;
}

void TSheetView::mousePressEvent(QMouseEvent* event) {
    // The typed text reaches the sheet before the press moves the cell or clicks a button. Presses
    // of other buttons end the edit as well.
    FinishEdit(true);
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    PressAt(event->position().toPoint());
}

void TSheetView::PressAt(QPoint point) {
    const TCellPos cell = CellAt(point);
    if (cell.col == 0) {
        return;
    }
    // Where the press fell, before moving the current cell may scroll it away.
    const bool onEnd = painter_.EndArea(sheet_, cell, CellRect(cell.col, cell.row)).contains(point);
    // The move comes first, so a press on a button selects its cell too, and a refused move also
    // refuses the button.
    if (!MoveCurrentTo(cell) || !onEnd) {
        return;
    }
    // The caption is tested before the drop list, in the order that EndArea uses to choose what it
    // shows.
    if (!sheet_.GetCellButtonText(cell.col, cell.row).empty()) {
        host_.OnButtonCellClicked(cell.col, cell.row, edit::TSheet::GetCurrentSheet());
    } else if (sheet_.IsDropCell(cell.col, cell.row)) {
        ShowDropList(cell);
    }
}

void TSheetView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint point = event->position().toPoint();
    const TCellPos cell = CellAt(point);
    if (cell.col == 0) {
        return;
    }
    host_.OnMouseDClick(cell.col, cell.row);
    // A double click on a button or a drop arrow is the two presses Qt delivers before it, not
    // an edit.
    const bool onEnd = painter_.EndArea(sheet_, cell, CellRect(cell.col, cell.row)).contains(point);
    // The presses before may have been refused the move, or the host may have moved elsewhere
    // during OnMouseDClick; the edit opens only if the clicked cell is the current one.
    if (!onEnd && cell == CurrentFirstCell()) {
        StartEditWith(TEditStart::KeepText);
    }
}

void TSheetView::contextMenuEvent(QContextMenuEvent* event) {
    FinishEdit(true);
    const TCellPos cell = CellAt(event->pos());
    if (cell.col == 0) {
        return;
    }
    const TMenuBracket bracket(sheet_);
    host_.OnMenuStart(cell.col, cell.row, edit::kMenuSectionCells);
    // Read after OnMenuStart, so the host can still settle the items for this cell. With none, no
    // menu appears.
    const std::vector<edit::TMenuItem> items = sheet_.MenuItems();
    if (items.empty()) {
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("sheetMenu"));
    for (const edit::TMenuItem& item : items) {
        menu.addAction(ToQt(item.caption))->setData(item.id);
    }
    // Blocks until the menu closes and gives null when nothing was chosen. The id travels in the
    // action's data, so captions need not be unique.
    const QAction* chosen = menu.exec(event->globalPos());
    if (chosen != nullptr) {
        host_.OnMenuCommand(cell.col, cell.row, chosen->data().toInt());
    }
}

void TSheetView::ShowDropList(TCellPos cell) {
    // On a cell that isn't editable the arrow does nothing. Callers have already checked that it
    // is a drop cell.
    if (sheet_.GetCellInput(cell.col, cell.row) != edit::kInputEditable) {
        return;
    }
    QMenu list(this);
    list.setObjectName(QStringLiteral("dropList"));
    const QRect rect = CellRect(cell.col, cell.row);
    list.setMinimumWidth(rect.width());
    for (const std::string& item : sheet_.GetCellDropList(cell.col, cell.row)) {
        list.addAction(ToQt(item));
    }
    const QAction* chosen = list.exec(viewport()->mapToGlobal(rect.bottomLeft()));
    if (chosen == nullptr) {
        return;
    }
    // Stored directly and not through SetTextByUser: the host hears OnDropCellSelected for a
    // choice, with the text already in the sheet, and no OnChangeCell from here.
    sheet_.SetCellText(cell.col, cell.row, FromQt(chosen->text()));
    viewport()->update();
    host_.OnDropCellSelected(cell.col, cell.row);
}

// --- keys --------------------------------------------------------------------------------------

bool TSheetView::focusNextPrevChild(bool /*next*/) {
    // Refusing to move the focus makes Qt deliver Tab and Backtab to keyPressEvent, and so to the
    // host as kTab.
    return false;
}

void TSheetView::keyPressEvent(QKeyEvent* event) {
    HandleKey(*event);
}

void TSheetView::HandleKey(QKeyEvent& event) {
    const int pressed = VirtualKeyOf(event.key());
    // A copy for the host to overwrite; `pressed` still tells whether the key had a number at all.
    int key = pressed;
    if (pressed != edit::keys::kNone) {
        host_.OnKeyDown(key, ShiftStateOf(event.modifiers()));
    }
    // The view's own keys are tried when the host left the key standing, or was never asked
    // because it has no number.
    if (key != edit::keys::kNone || pressed == edit::keys::kNone) {
        if (HandleOwnKey(event)) {
            return;
        }
    }
    // The character a key types is input of its own, apart from the key: a host that discards
    // the key (Shift with a letter, say) does not stop the letter from being typed. Keys the
    // open editor left alone (Up, Down, the function keys) reach the host, never the editor again.
    const bool command = event.modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier);
    if (!edit_.open && !command && IsTypedText(event.text()) &&
        StartEditWith(TEditStart::EmptyText)) {
        // The editor starts empty and gets the same event, so the character typed replaces the old
        // text. Editor() isn't null here, as StartEditWith returned true.
        QCoreApplication::sendEvent(Editor(), &event);
    }
}

// The keys the view acts on itself; none of them moves the current cell.
bool TSheetView::HandleOwnKey(const QKeyEvent& event) {
    // True means that the key was recognised, even if nothing came of it (F4 on a cell without a
    // list), and HandleKey then doesn't take it as typed text.
    if (event.matches(QKeySequence::Copy)) {
        CopyCurrentCell();
    } else if (event.matches(QKeySequence::Cut)) {
        CutCurrentCell();
    } else if (event.matches(QKeySequence::Paste)) {
        PasteIntoCurrentCell();
    } else if (event.key() == Qt::Key_F2) {
        StartEditWith(TEditStart::KeepText);
    } else if (event.key() == Qt::Key_F4 ||
               (event.key() == Qt::Key_Down && event.modifiers() == Qt::AltModifier)) {
        const TCellPos cell = CurrentFirstCell();
        if (sheet_.IsDropCell(cell.col, cell.row)) {
            ShowDropList(cell);
        }
    } else if (event.key() == Qt::Key_PageDown) {
        // One page is the viewport's height, set in UpdateScrollBars; scrollContentsBy then rounds
        // to a row's edge.
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    } else if (event.key() == Qt::Key_PageUp) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    } else {
        return false;
    }
    return true;
}

void TSheetView::inputMethodEvent(QInputMethodEvent* event) {
    // Preedit text counts too, so the editor opens at the first letter of a composition and shows
    // it being composed. An event with neither text opens nothing.
    const bool carriesText = !event->commitString().isEmpty() || !event->preeditString().isEmpty();
    if (carriesText && StartEditWith(TEditStart::EmptyText)) {
        QCoreApplication::sendEvent(Editor(), event);
        return;
    }
    event->ignore();
}

QVariant TSheetView::inputMethodQuery(Qt::InputMethodQuery query) const {
    // Input methods have to be on before an editor exists, as it is their first event that opens
    // one.
    if (query == Qt::ImEnabled) {
        return true;
    }
    if (query == Qt::ImCursorRectangle) {
        // Gives the input method the current cell as the place for its window.
        const TCellPos cell = CurrentFirstCell();
        return CellRect(cell.col, cell.row);
    }
    return QAbstractScrollArea::inputMethodQuery(query);
}

void TSheetView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TSheetView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// --- clipboard -------------------------------------------------------------------------------

void TSheetView::SetTextByUser(TCellPos cell, const std::string& text) {
    // Stored before the host is told, so that OnChangeCell finds the new text in the sheet. If the
    // host turns "5" into "05", the second SetCellText stores "05" and no further OnChangeCell
    // follows.
    sheet_.SetCellText(cell.col, cell.row, text);
    std::string changed = text;
    host_.OnChangeCell(cell.col, cell.row, changed);
    if (changed != text) {
        sheet_.SetCellText(cell.col, cell.row, changed);
    }
    viewport()->update();
}

void TSheetView::CopyCurrentCell() const {
    const TCellPos cell = CurrentFirstCell();
    if (cell.col != 0) {
        QApplication::clipboard()->setText(ToQt(sheet_.GetCellText(cell.col, cell.row)));
    }
}

void TSheetView::CutCurrentCell() {
    const TCellPos cell = CurrentFirstCell();
    if (cell.col == 0) {
        return;
    }
    int approve = 1;
    host_.OnCut(approve);
    if (approve == 0) {
        return;
    }
    // Copied while the text is still there; clearing comes after.
    CopyCurrentCell();
    // An empty cell is not reported as changed.
    if (!sheet_.GetCellText(cell.col, cell.row).empty()) {
        SetTextByUser(cell, {});
    }
}

void TSheetView::PasteIntoCurrentCell() {
    const TCellPos cell = CurrentFirstCell();
    if (cell.col == 0) {
        return;
    }
    int approve = 1;
    host_.OnPaste(cell.col, cell.row, approve);
    if (approve == 0) {
        return;
    }
    const std::string before = sheet_.GetCellText(cell.col, cell.row);
    sheet_.PasteText(cell.col, cell.row, FromQt(QApplication::clipboard()->text()));
    // Read back because the sheet's result may differ from the clipboard's text. Only a real
    // difference goes through SetTextByUser, which tells the host and stores its correction.
    const std::string after = sheet_.GetCellText(cell.col, cell.row);
    if (after != before) {
        SetTextByUser(cell, after);
    }
}

// --- in-place editing ------------------------------------------------------------------------

QWidget* TSheetView::Editor() const {
    // Null once the edit is closed, although edit_ keeps the pointer.
    return edit_.open ? edit_.editor : nullptr;
}

bool TSheetView::StartEdit() {
    return StartEditWith(TEditStart::KeepText);
}

void TSheetView::CommitEdit() {
    FinishEdit(true);
}

void TSheetView::CancelEdit() {
    FinishEdit(false);
}

// True means that an editor is open afterwards, including one that was open before, whose text is
// then left as it is whatever `start` says. HandleKey and inputMethodEvent rely on this to pass
// their event on to Editor().
bool TSheetView::StartEditWith(TEditStart start) {
    if (edit_.open) {
        return true;
    }
    const TCellPos cell = CurrentFirstCell();
    // Checked first, so the host is asked only about cells that take input.
    if (cell.col == 0 || sheet_.GetCellInput(cell.col, cell.row) != edit::kInputEditable) {
        return false;
    }
    int approve = 1;
    host_.OnAllowEditCell(cell.col, cell.row, approve);
    // The host may move the current cell while it is asked; the edit would then open on a cell it
    // didn't approve.
    if (approve == 0 || CurrentFirstCell() != cell) {
        return false;
    }
    // Before the editor is placed, since its position follows from the scroll bars.
    ScrollToCell(cell.col, cell.row);
    QWidget* editor = sheet_.GetCellWrap(cell.col, cell.row) ? static_cast<QWidget*>(textEditor_)
                                                             : static_cast<QWidget*>(lineEditor_);
    // `original` is the cell's text even when the editor starts empty, so a cancelled edit can
    // hand it back.
    edit_ = TEditState{true, cell.col, cell.row, sheet_.GetCellText(cell.col, cell.row), editor};
    const QString text = start == TEditStart::KeepText ? ToQt(edit_.original) : QString();
    const edit::TCellFormat& format = sheet_.GetCellFormat(cell.col, cell.row);
    // The editors are reused, so font, background and alignment of the last cell have to be
    // replaced at each start.
    editor->setFont(painter_.CellFont(format));
    QPalette colours = editor->palette();
    colours.setColor(QPalette::Base, TSheetPainter::BackColor(sheet_, format));
    editor->setPalette(colours);
    if (editor == textEditor_) {
        textEditor_->setPlainText(text);
        // setPlainText leaves the cursor at the start; typing should go on after the kept text.
        textEditor_->moveCursor(QTextCursor::End);
    } else {
        lineEditor_->setAlignment(HorizontalAlignment(format.align) | Qt::AlignVCenter);
        lineEditor_->setText(text);
        lineEditor_->setCursorPosition(static_cast<int>(text.size()));
    }
    // Works only now that edit_ is open, and comes before show() so that the editor doesn't appear
    // at its last place.
    PlaceEditor();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    viewport()->update();
    return true;
}

void TSheetView::PlaceEditor() {
    QWidget* editor = Editor();
    if (editor == nullptr) {
        return;
    }
    const QRect cell = CellRect(edit_.col, edit_.row);
    // One pixel in on each side leaves the cell's borders visible around the editor.
    QRect rect = cell.adjusted(1, 1, -1, -1);
    const QRect end = painter_.EndArea(sheet_, {edit_.col, edit_.row}, cell);
    if (!end.isEmpty()) {
        // Ends the editor before the button or arrow, which stays visible and can be pressed: in a
        // cell 100 wide the arrow starts at 83 and the editor ends at 82.
        rect.setRight(end.left() - 1);
    }
    editor->setGeometry(rect);
}

// Ends an edit in every case, kept or cancelled; without an open one it does nothing, so callers
// needn't check.
void TSheetView::FinishEdit(bool commit) {
    if (!edit_.open) {
        return;
    }
    // Taken while the edit is open, as Editor() gives null afterwards.
    QWidget* editor = Editor();
    const QString typed = editor == textEditor_ ? textEditor_->toPlainText() : lineEditor_->text();
    // A copy, because the host calls below may start another edit, which overwrites edit_.
    const TEditState ended = edit_;
    // Closed before anything else, so that the focus leaving the editor does not end it again.
    edit_.open = false;
    // Asked before hide(), which takes the focus away. If the focus had already gone elsewhere,
    // the view doesn't pull it back.
    const bool hadFocus = editor->hasFocus();
    editor->hide();
    if (hadFocus) {
        setFocus(Qt::OtherFocusReason);
    }
    // A cancelled edit goes through OnEditFinish too, with the original text, so the host hears
    // the end of every edit.
    std::string text = commit ? FromQt(typed) : ended.original;
    int approve = 1;
    host_.OnEditFinish(text, approve);
    // The host may have rewritten `text` or refused it; a refusal leaves the sheet's text alone.
    // Text equal to the sheet's is not stored, and so raises no OnChangeCell.
    if (approve != 0 && text != sheet_.GetCellText(ended.col, ended.row)) {
        SetTextByUser({ended.col, ended.row}, text);
    }
    viewport()->update();
}

bool TSheetView::eventFilter(QObject* watched, QEvent* event) {
    const bool fromEditor = watched == lineEditor_ || watched == textEditor_;
    if (!fromEditor || !edit_.open) {
        return QAbstractScrollArea::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = dynamic_cast<const QFocusEvent&>(*event).reason();
        // A popup (the editor's own menu, an input method's window) or another window taking
        // the focus for a while does not end the edit.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            FinishEdit(true);
        }
        // The editor still has to handle its loss of focus itself.
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto& key = dynamic_cast<QKeyEvent&>(*event);
    switch (key.key()) {
    case Qt::Key_Escape:
        // Escape stops here: unlike Enter and Tab it is not passed to the host as a key.
        FinishEdit(false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == textEditor_ && key.modifiers().testFlag(Qt::ShiftModifier)) {
            return false; // a line break inside a cell that wraps
        }
        [[fallthrough]];
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // The edit ends, then the key goes to the host as any other: the form moves on.
        FinishEdit(true);
        // The edit is closed by now, and the text of Enter or Tab is a control character, so
        // HandleKey doesn't open a new one by typing.
        HandleKey(key);
        return true;
    default:
        return false;
    }
}

} // namespace osmir::ui
