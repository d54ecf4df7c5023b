// The sheet view: draws a TSheet in a scrolled area and turns the user's clicks, keys, input-
// method text, wheel and menus into the events of its host (TSheetEvents). The view decides
// nothing: it moves the current cell only on a click the host allows, never on Tab, Enter or
// the arrow keys (the host moves it through the sheet), and opens its in-place editor only on
// a cell the sheet makes editable and the host admits.
//
// It observes the sheet: Redraw and a loaded template repaint it, a change of the current cell
// scrolls it into view, hidden or shown rows lay the rows out again, EndEdit commits the edit.
#pragma once

#include "edit/cellrange.h"
#include "edit/sheetobserver.h"
#include "edit/ui/sheetlayout.h"
#include "edit/ui/sheetpainter.h"

#include <QAbstractScrollArea>
#include <QString>

#include <string>

class QLineEdit;
class QPlainTextEdit;
class QKeyEvent;

namespace osmir::edit {
class TSheet;
class TSheetEvents;
} // namespace osmir::edit

namespace osmir::ui {

class TSheetView : public QAbstractScrollArea, private edit::TSheetObserver {
    Q_OBJECT

public:
    // Shows `sheet` and raises its events to `host`; both must outlive the view.
    TSheetView(edit::TSheet& sheet, edit::TSheetEvents& host, QWidget* parent = nullptr);
    ~TSheetView() override;
    TSheetView(const TSheetView&) = delete;
    TSheetView& operator=(const TSheetView&) = delete;
    TSheetView(TSheetView&&) = delete;
    TSheetView& operator=(TSheetView&&) = delete;

    edit::TSheet& Sheet() const { return sheet_; }
    // The columns' and rows' edges in sheet pixels.
    const TSheetLayout& Layout() const { return layout_; }

    // Geometry in the viewport's pixels, as the view is scrolled now. The rectangle of a cell
    // is that of its merged range; it is empty when the cell's rows are all hidden.
    QRect CellRect(int col, int row) const;
    // The cell under the point: the first cell of the merged range there; {0, 0} when none.
    edit::TCellPos CellAt(QPoint viewportPoint) const;
    // The whole sheet's size in pixels, hidden rows left out.
    QSize SheetPixelSize() const;
    // Paints the part `area` of the sheet (in sheet pixels) with the painter's origin at the
    // sheet's top-left corner, as the view paints itself: for printing the screen's picture
    // and for tests.
    void RenderSheet(QPainter& painter, const QRect& area);
    // Scrolls as little as needed for the cell's merged range to be visible.
    void ScrollToCell(int col, int row);

    // In-place editing of the current cell. StartEdit is what F2 does: false when the cell is
    // not editable or the host refuses. CommitEdit is what Enter does (the sheet's EndEdit
    // calls it too), CancelEdit what Escape does: the host hears OnEditFinish with the text
    // the cell had, so that it knows the edit ended, and nothing changes.
    bool StartEdit();
    void CommitEdit();
    void CancelEdit();
    bool IsEditing() const { return edit_.open; }
    // The open editor (a QLineEdit, or a QPlainTextEdit for a cell that wraps), nullptr when
    // none is open.
    QWidget* Editor() const;

    // A dotted frame inside the current cell while the view has the focus; the registration
    // form frames the current cell with borders and turns it off.
    void SetFocusHintVisible(bool visible);
    bool IsFocusHintVisible() const { return focusHint_; }

    QSize sizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab and Shift+Tab are keys for the host, never a move of the focus.
    bool focusNextPrevChild(bool next) override;
    // The editors' keys that end the edit, and their loss of the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TEditStart { KeepText, EmptyText };

    struct TEditState {
        bool open = false;
        int col = 0;
        int row = 0;
        std::string original;
        QWidget* editor = nullptr; // the line or the text editor, chosen when the edit starts
    };

    // TSheetObserver
    void CurrentCellChanged(int oldCol, int oldRow, int col, int row) override;
    void Redrawn() override;
    void EditEnded() override;
    void RowsVisibilityChanged() override;

    QPoint Scrolled() const;
    // The first cell of the merged range holding the current cell.
    edit::TCellPos CurrentFirstCell() const;
    void LayOut();
    void UpdateScrollBars();
    void ShowTopRowOfSheet();

    // A left press: the cell under it made current, then its button or drop arrow pressed.
    void PressAt(QPoint point);
    // The host is asked before the current cell moves; true when it is (or already was) there.
    bool MoveCurrentTo(edit::TCellPos cell);
    // Every key that reaches the view, or that ends an edit: the host first, then the view's
    // own keys and, separately, the character the key types.
    void HandleKey(QKeyEvent& event);
    bool HandleOwnKey(const QKeyEvent& event);
    bool StartEditWith(TEditStart start);
    void FinishEdit(bool commit);
    void PlaceEditor();
    void SetTextByUser(edit::TCellPos cell, const std::string& text);

    void CopyCurrentCell() const;
    void CutCurrentCell();
    void PasteIntoCurrentCell();
    void ShowDropList(edit::TCellPos cell);

    edit::TSheet& sheet_;
    edit::TSheetEvents& host_;
    TSheetLayout layout_;
    TSheetPainter painter_;
    QLineEdit* lineEditor_;
    QPlainTextEdit* textEditor_;
    TEditState edit_;
    int topRowShown_ = 0;
    bool focusHint_ = true;
};

} // namespace osmir::ui
