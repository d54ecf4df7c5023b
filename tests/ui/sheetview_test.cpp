// The sheet view on small sheets built here and on the shipped registration template: where
// cells lie with hidden rows and merged ranges, repainting on the sheet's notices, the host's
// events in their order with their refusals, the keys the view leaves to the host, Chinese text
// through an input method, button and drop-down cells, the host's context menu, the clipboard,
// and the pictures, borders and pixels drawn.
#include "edit/sheet.h"
#include "edit/sheetevents.h"
#include "edit/ui/sheetview.h"
#include "support/tempprogramfolder.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <functional>
#include <set>
#include <string>
#include <utility>

using osmir::edit::TBorderSide;
using osmir::edit::TCellPos;
using osmir::edit::TCellRange;
using osmir::edit::TSheet;
using osmir::edit::TShiftState;
using osmir::ui::TSheetView;

namespace {

namespace keys = osmir::edit::keys;

// The sheet keeps its text as UTF-8 in std::string, which is the encoding fromStdString reads.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A host that writes down every event and answers as it is told.
class TRecordingHost : public osmir::edit::TSheetEvents {
public:
    // Keeps a reference only, so the sheet must outlive the host.
    explicit TRecordingHost(TSheet& sheet) : sheet_(sheet) {}

    // One line for each event, in the order heard. The tests compare whole lists, so an event too
    // many fails as surely as a missing one.
    QStringList log;
    // The answers are integers, as the event interface passes them: 1 admits and 0 refuses. All
    // start out admitting.
    int allowMove = 1;
    int allowEdit = 1;
    int approveEditFinish = 1;
    // Left empty, it changes nothing; when set, it edits the finished text in place before the
    // answer is given.
    std::function<void(std::string&)> rewriteFinishedText;
    int approveCut = 1;
    int approvePaste = 1;
    // Codes as the host receives them, not Qt's key values.
    std::set<int> discardedKeys;
    std::vector<osmir::edit::TMenuItem> menuItems;

    void OnButtonCellClicked(int col, int row, int sheetIndex) override {
        log << QStringLiteral("ButtonCellClicked %1,%2,%3").arg(col).arg(row).arg(sheetIndex);
    }
    void OnDropCellSelected(int col, int row) override {
        // The text is read from the sheet and not from an argument, so the log also proves that
        // the cell was already set when the event came.
        log << QStringLiteral("DropCellSelected %1,%2 %3")
                   .arg(col)
                   .arg(row)
                   .arg(Q(sheet_.GetCellText(col, row)));
    }
    void OnChangeCell(int col, int row, std::string& text) override {
        log << QStringLiteral("ChangeCell %1,%2 %3").arg(col).arg(row).arg(Q(text));
    }
    void OnKeyDown(int& key, TShiftState shift) override {
        // The modifiers are appended to the code, so Shift+Tab reads "KeyDown 9 shift". The line
        // is written before the key can be discarded and so holds the code that arrived.
        log << QStringLiteral("KeyDown %1%2%3")
                   .arg(key)
                   .arg(shift.shift ? QStringLiteral(" shift") : QString())
                   .arg(shift.ctrl ? QStringLiteral(" ctrl") : QString());
        if (discardedKeys.contains(key)) {
            // The key is passed by reference; setting it to kNone tells the view that the host has
            // taken it.
            key = keys::kNone;
        }
    }
    void OnEditFinish(std::string& text, int& approve) override {
        // Logged before the rewriting, so this line shows what the user typed and a later
        // ChangeCell line what the host made of it.
        log << QStringLiteral("EditFinish %1").arg(Q(text));
        if (rewriteFinishedText) {
            rewriteFinishedText(text);
        }
        approve = approveEditFinish;
    }
    void OnAllowMove(int oldCol, int oldRow, int newCol, int newRow, int& approve) override {
        // The log gives the cell left and the cell wanted, column before row: "AllowMove 1,1>4,1"
        // goes from A1 to D1.
        log << QStringLiteral("AllowMove %1,%2>%3,%4")
                   .arg(oldCol)
                   .arg(oldRow)
                   .arg(newCol)
                   .arg(newRow);
        approve = allowMove;
    }
    void OnSelChanged(int oldCol, int oldRow, int newCol, int newRow) override {
        log << QStringLiteral("SelChanged %1,%2>%3,%4")
                   .arg(oldCol)
                   .arg(oldRow)
                   .arg(newCol)
                   .arg(newRow);
    }
    void OnAllowEditCell(int col, int row, int& approve) override {
        log << QStringLiteral("AllowEditCell %1,%2").arg(col).arg(row);
        approve = allowEdit;
    }
    void OnMouseDClick(int col, int row) override {
        log << QStringLiteral("MouseDClick %1,%2").arg(col).arg(row);
    }
    void OnMenuStart(int col, int row, int section) override {
        log << QStringLiteral("MenuStart %1,%2,%3").arg(col).arg(row).arg(section);
        // Items are added while this event runs, since the sheet keeps none that come after the
        // menu has been shown.
        for (const auto& item : menuItems) {
            sheet_.AddMenuItem(item.id, item.caption);
        }
    }
    void OnMenuCommand(int col, int row, int itemId) override {
        log << QStringLiteral("MenuCommand %1,%2,%3").arg(col).arg(row).arg(itemId);
    }
    void OnPaste(int col, int row, int& approve) override {
        log << QStringLiteral("Paste %1,%2").arg(col).arg(row);
        approve = approvePaste;
    }
    void OnCut(int& approve) override {
        log << QStringLiteral("Cut");
        approve = approveCut;
    }

private:
    TSheet& sheet_;
};

// Six columns and eight rows: A 40 pixels wide, B 60, the others 72; row 3 30 pixels high, the
// others 20; B2:C3 merged; row 5 hidden. D1 and B2 editable, D4 a button cell, E4 a drop-down
// cell, A6 an editable cell that wraps, F8 locked.
void BuildSmallSheet(TSheet& sheet) {
    // The tests' numbers follow from these sizes. Columns start at 0, 40, 100, 172, 244 and 316
    // and end at 388; rows 1 to 4 start at 0, 20, 40 and 70, row 6 at 90, and the last ends at
    // 150.
    sheet.SetSize(6, 8);
    sheet.SetColWidth(1, 40);
    sheet.SetColWidth(2, 60);
    sheet.SetRowHeight(3, 30);
    // The range is given as first column, first row, last column, last row.
    sheet.MergeCells({2, 2, 3, 3});
    sheet.HideRows(5, 5);
    sheet.SetCellInput(4, 1, osmir::edit::kInputEditable);
    sheet.SetCellInput(2, 2, osmir::edit::kInputEditable);
    sheet.SetCellText(2, 2, "甲乙");
    sheet.SetCellInput(4, 4, osmir::edit::kInputEditable);
    sheet.MakeButtonCell(4, 4, "");
    sheet.SetCellInput(5, 4, osmir::edit::kInputEditable);
    sheet.SetCellDropList(5, 4, {"男", "女"});
    sheet.SetCellInput(1, 6, osmir::edit::kInputEditable);
    sheet.SetCellWrap(1, 6, true);
    sheet.SetCellText(6, 8, "locked");
    // The tests start from A1, which is why their events read "1,1>" for the cell left.
    sheet.MoveTo(1, 1);
}

// The view in a window beside a line edit, the focus on the view.
struct TShownSheet {
    // The order of the members matters. The host refers to the sheet and the view to both, and the
    // window, declared after them, is destroyed before them and takes its child view along.
    TSheet sheet;
    TRecordingHost host{sheet};
    QWidget window;
    TSheetView* view;
    QLineEdit* other;

    // The comma expression fills the sheet before the view is made on it, so the view begins with
    // the finished sheet. The window owns both the view and the line edit.
    explicit TShownSheet(QSize size = {420, 200})
        : view((BuildSmallSheet(sheet), new TSheetView(sheet, host, &window))),
          other(new QLineEdit(&window)) {
        view->setGeometry(QRect(QPoint(), size));
        // The line edit lies in a strip of 24 pixels below the view, which the window is made
        // higher by.
        other->setGeometry(0, size.height(), size.width(), 24);
        window.resize(size.width(), size.height() + 24);
        window.show();
        window.activateWindow();
        view->setFocus();
    }
    // For the tests that need the focus: the window shown is the active one.
    bool Activated() { return QTest::qWaitForWindowActive(&window); }
    ~TShownSheet() = default;
    TShownSheet(const TShownSheet&) = delete;
    TShownSheet& operator=(const TShownSheet&) = delete;

    // In a scroll area the viewport receives the mouse and paint events, while keys go to the view
    // itself. The tests address their events accordingly.
    QWidget* Viewport() const { return view->viewport(); }
    // For any cell of a merged range this is the centre of the whole range, because CellRect gives
    // the same rectangle for all of them.
    QPoint CentreOf(int col, int row) const { return view->CellRect(col, row).center(); }
    void Click(int col, int row) const {
        QTest::mouseClick(Viewport(), Qt::LeftButton, {}, CentreOf(col, row));
    }
    void ClickAt(QPoint point) const { QTest::mouseClick(Viewport(), Qt::LeftButton, {}, point); }
    TCellPos Current() const { return {sheet.GetCurrentCol(), sheet.GetCurrentRow()}; }
    // Makes the cell current without an event to the host.
    void MakeCurrent(int col, int row) {
        sheet.MoveTo(col, row);
        // Drops whatever the move may have caused, so a test's expected events start with its own
        // action.
        host.log.clear();
    }
    QString EditorText() const {
        // Cells are edited in a line edit, or in a plain text edit if they wrap. Without an editor
        // both casts give null, and the text returned cannot be mistaken for that of an empty
        // editor.
        if (auto* line = qobject_cast<QLineEdit*>(view->Editor())) {
            return line->text();
        }
        if (auto* text = qobject_cast<QPlainTextEdit*>(view->Editor())) {
            return text->toPlainText();
        }
        return QStringLiteral("(no editor)");
    }
};

// What an input method sends when the user confirms characters.
void CommitText(QWidget& widget, const QString& text) {
    // The event has a commit string and no preedit text. sendEvent delivers it before returning,
    // so the caller can check the result at once.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(&widget, &event);
}

// A key that carries characters and no key code, as a layout without the character's key sends.
void KeyWithText(QWidget& widget, const QString& text) {
    // With the key unknown, the view can only go by the text of the event.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&widget, &release);
}

// While `open` runs, the popup menu it opens is read and, when it holds `caption`, that item is
// chosen, else the menu is closed. The captions seen, or "(no menu)" when none opened.
QStringList ChooseFromPopup(const QString& objectName, const QString& caption,
                            const std::function<void()>& open) {
    // Stays as it is unless the timer finds the menu, so callers can tell a menu that did not open
    // from one without items.
    QStringList seen{QStringLiteral("(no menu)")};
    QTimer poll;
    // A timer is needed because open() may not return while the menu is up; it still fires in the
    // menu's event loop and can act there.
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A popup with another object name is left alone and the polling goes on.
        if (menu == nullptr || menu->objectName() != objectName) {
            return;
        }
        // Stopped before the menu is used, so that a further tick cannot act on it a second time.
        poll.stop();
        seen.clear();
        QAction* wanted = nullptr;
        for (QAction* action : menu->actions()) {
            seen << action->text();
            if (action->text() == caption) {
                wanted = action;
            }
        }
        // This is also how a caller dismisses the menu: an empty caption matches none of the
        // items.
        if (wanted == nullptr) {
            menu->close();
            return;
        }
        // The item is made the active one and then confirmed by key, which triggers it as a user's
        // choice would.
        menu->setActiveAction(wanted);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    poll.start();
    open();
    // A menu that opened late must not stay open for the next test.
    QTest::qWait(20);
    if (QWidget* left = QApplication::activePopupWidget()) {
        left->close();
    }
    return seen;
}

// Counts the paints of a widget.
class TPaintCounter : public QObject {
public:
    // The counter listens as an event filter, so it counts only what is delivered to this very
    // widget; for the view that has to be its viewport.
    explicit TPaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // False lets the event through: the widget still paints itself.
        return false;
    }
};

// Draws the whole sheet at its full size and not just the part in view. In an unscrolled view a
// cell's rectangle is then also its place in the image. Magenta marks the pixels that the sheet
// leaves unpainted.
QImage Render(TSheetView& view) {
    QImage image(view.SheetPixelSize(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    view.RenderSheet(painter, image.rect());
    return image;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the test of the same name, which then runs once for each row.
class SheetViewTest : public QObject {
    Q_OBJECT

private slots:
    void cellRectanglesSkipHiddenRowsAndSpanMergedRanges();
    void hitTestingFindsTheFirstCellOfAMergedRange();
    void scrollingMovesTheCellsAndTheSheetsTopRow();
    void theSheetsNoticesRepaintTheView();
    void aClickAsksTheHostBeforeMoving_data();
    void aClickAsksTheHostBeforeMoving();
    void editingStartsOnlyWhenTheHostAdmits_data();
    void editingStartsOnlyWhenTheHostAdmits();
    void finishingAnEditAsksTheHost_data();
    void finishingAnEditAsksTheHost();
    void editsEndByEveryWay_data();
    void editsEndByEveryWay();
    void navigationKeysAreLeftToTheHost_data();
    void navigationKeysAreLeftToTheHost();
    void aDiscardedKeyDoesNothingButTypeItsCharacter();
    void keysTheEditorLeavesReachTheHost();
    void chineseTextReachesTheCell_data();
    void chineseTextReachesTheCell();
    void buttonCellsRaiseTheirClick();
    void dropCellsSetThePickedItem();
    void theContextMenuShowsTheHostsItems();
    void clipboardActionsAskTheHost();
    void picturesKeepTheirRatio_data();
    void picturesKeepTheirRatio();
    void laidOutTextKeepsItsOwnLines_data();
    void laidOutTextKeepsItsOwnLines();
    void theEditorTakesTheCellsLook();
    void theFocusHintCanBeTurnedOff();
    void bordersDrawTheirStyleAndColour_data();
    void bordersDrawTheirStyleAndColour();
    void theRegistrationTemplateIsDrawnWhole();
};

void SheetViewTest::cellRectanglesSkipHiddenRowsAndSpanMergedRanges() {
    TShownSheet shown;
    const TSheetView& view = *shown.view;
    // Rectangles reach from one cell's start to the next with no gap, so the widths and heights
    // can simply be added up.
    QCOMPARE(view.CellRect(1, 1), QRect(0, 0, 40, 20));
    // B2:C3: 60 + 72 wide, 20 + 30 high, the same rectangle from any of its cells.
    QCOMPARE(view.CellRect(2, 2), QRect(40, 20, 132, 50));
    QCOMPARE(view.CellRect(3, 3), QRect(40, 20, 132, 50));
    // Row 5 is hidden: row 6 starts where row 5 would have.
    QVERIFY(view.CellRect(1, 5).isEmpty());
    QCOMPARE(view.CellRect(1, 6), QRect(0, 90, 40, 20));
    // The height is seven rows of 20 and one of 30, less the hidden row's 20: 150. The width is
    // 388.
    QCOMPARE(view.SheetPixelSize(), QSize(40 + 60 + 4 * 72, 7 * 20 + 30 - 20));
    // There are six columns; one beyond them has an empty rectangle, just as a hidden cell has.
    QVERIFY(view.CellRect(7, 1).isEmpty());

    // Showing the row again moves what lies below it down by its 20 pixels, from 90 to 110, and
    // makes the sheet 170 high.
    shown.sheet.ShowRows(5, 5);
    QCOMPARE(view.CellRect(1, 5), QRect(0, 90, 40, 20));
    QCOMPARE(view.CellRect(1, 6), QRect(0, 110, 40, 20));
    QCOMPARE(view.SheetPixelSize().height(), 170);
}

void SheetViewTest::hitTestingFindsTheFirstCellOfAMergedRange() {
    TShownSheet shown;
    const TSheetView& view = *shown.view;
    // The points lie on both sides of the edges. A cell owns its left and top pixels: x 39 is
    // still column A and 40 already B. B2:C3 ends at (171, 69), so 172 is D3. At y 89 the row is 4
    // and at 90 it is 6, row 5 being hidden. Outside the sheet the answer is 0,0.
    const struct {
        QPoint point;
        TCellPos cell;
    } cases[] = {
        {{0, 0}, {1, 1}},     {{39, 19}, {1, 1}},  {{40, 19}, {2, 1}},  {{41, 20}, {2, 2}},
        {{171, 69}, {2, 2}},  {{172, 69}, {4, 3}}, {{0, 89}, {1, 4}},   {{0, 90}, {1, 6}},
        {{387, 149}, {6, 8}}, {{388, 10}, {0, 0}}, {{10, 150}, {0, 0}}, {{-1, 5}, {0, 0}},
    };
    for (const auto& [point, cell] : cases) {
        const TCellPos found = view.CellAt(point);
        QVERIFY2(found == cell, qPrintable(QStringLiteral("(%1, %2) gave %3,%4")
                                               .arg(point.x())
                                               .arg(point.y())
                                               .arg(found.col)
                                               .arg(found.row)));
    }
}

void SheetViewTest::scrollingMovesTheCellsAndTheSheetsTopRow() {
    // The view is smaller than the 388 by 150 pixels of the sheet, so it has something to scroll.
    TShownSheet shown({200, 60});
    TSheetView& view = *shown.view;
    QVERIFY(view.verticalScrollBar()->maximum() > 0);

    // An angle delta of -120 is one notch of a common mouse wheel, turned towards the user.
    QWheelEvent wheel(QPointF(20, 20), view.viewport()->mapToGlobal(QPointF(20, 20)), {}, {0, -120},
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.viewport(), &wheel);
    const int scrolled = view.verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    // Cell rectangles are given in the view's coordinates, so a cell scrolled off the top has a
    // negative top.
    QCOMPARE(view.CellRect(1, 1).top(), -scrolled);
    // The view's top line shows the sheet's line at the scroll position, so hit testing, layout
    // and the sheet's own top row must all name the same row.
    QCOMPARE(view.CellAt({5, 0}), (TCellPos{1, view.Layout().RowAt(scrolled)}));
    QCOMPARE(shown.sheet.GetTopRow(), view.Layout().RowAt(scrolled));
    // Rows scroll whole: the top row starts at the view's top.
    QCOMPARE(view.CellRect(1, shown.sheet.GetTopRow()).top(), 0);
    // A step smaller than a row still moves on by a row.
    view.verticalScrollBar()->setValue(0);
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(shown.sheet.GetTopRow(), 2);
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(shown.sheet.GetTopRow(), 3);
    // Row 3 is 30 pixels high: a step of 20 into it goes on to row 4, and one back to row 3.
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(shown.sheet.GetTopRow(), 4);
    QCOMPARE(view.CellRect(1, 4).top(), 0);
    // One step back from row 4's start at 70 gives 50, which lies within row 3, and the view
    // settles on that row's start at 40.
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(shown.sheet.GetTopRow(), 3);
    QCOMPARE(view.CellRect(1, 3).top(), 0);

    // The host sets the top row and asks for a repaint: the view scrolls there.
    shown.sheet.SetTopRow(6);
    // Row 6 starts at 90. The sheet is 150 high and the view at most 60, so enough lies below that
    // row for it to reach the top.
    shown.sheet.Redraw();
    QCOMPARE(view.CellRect(1, 6).top(), 0);
    // Making a cell current scrolls it into view.
    shown.sheet.MoveTo(1, 1);
    QCOMPARE(view.CellRect(1, 1).top(), 0);
}

void SheetViewTest::theSheetsNoticesRepaintTheView() {
    // The first case changes nothing and must not paint; it shows that the paints counted in the
    // others come from the change.
    const struct {
        const char* change = nullptr;
        std::function<void(TSheet&)> make;
        bool repaints = false;
    } cases[] = {
        {"nothing", [](TSheet&) {}, false},
        {"Redraw", [](TSheet& sheet) { sheet.Redraw(); }, true},
        {"MoveTo", [](TSheet& sheet) { sheet.MoveTo(4, 1); }, true},
        {"HideRows", [](TSheet& sheet) { sheet.HideRows(2, 3); }, true},
        {"a template", [](TSheet& sheet) { sheet.LoadTemplateText("osmir-sheet 1\nsize 3 3\n"); },
         true},
    };
    for (const auto& [change, make, repaints] : cases) {
        TShownSheet shown;
        // Shown, active and focused (the focus repaints the view) before counting.
        QVERIFY(shown.Activated());
        // Lets the paints still pending from showing and focusing pass, as they would be counted
        // otherwise.
        QTest::qWait(30);
        const TPaintCounter counter(*shown.Viewport());
        make(shown.sheet);
        if (repaints) {
            // Paints are delivered later by the event loop, so this tries again until one comes or
            // the time runs out.
            QTRY_VERIFY2(counter.paints > 0, change);
        } else {
            // That no paint comes can only be seen by waiting, so this case takes a fixed time.
            QTest::qWait(60);
            QVERIFY2(counter.paints == 0, change);
        }
    }
}

void SheetViewTest::aClickAsksTheHostBeforeMoving_data() {
    QTest::addColumn<int>("approve");
    QTest::addColumn<int>("clickedCol");
    QTest::addColumn<int>("clickedRow");
    QTest::addColumn<int>("currentCol");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QStringList>("events");
    // An admitted move is heard twice, as a question before it and as a notice after it.
    QTest::newRow("allowed") << 1 << 4 << 1 << 4 << 1
                             << QStringList{"AllowMove 1,1>4,1", "SelChanged 1,1>4,1"};
    // After a refusal there is no SelChanged and the current cell stays where it was.
    QTest::newRow("refused") << 0 << 4 << 1 << 1 << 1 << QStringList{"AllowMove 1,1>4,1"};
    // A click on C3 is meant for the whole range, so the host is asked about B2, its first cell.
    QTest::newRow("a merged range's later cell")
        << 1 << 3 << 3 << 2 << 2 << QStringList{"AllowMove 1,1>2,2", "SelChanged 1,1>2,2"};
    // Nothing moves, so the host is not even asked.
    QTest::newRow("the current cell") << 1 << 1 << 1 << 1 << 1 << QStringList{};
}

void SheetViewTest::aClickAsksTheHostBeforeMoving() {
    QFETCH(int, approve);
    QFETCH(int, clickedCol);
    QFETCH(int, clickedRow);
    QFETCH(int, currentCol);
    QFETCH(int, currentRow);
    QFETCH(QStringList, events);
    TShownSheet shown;
    shown.host.allowMove = approve;
    shown.Click(clickedCol, clickedRow);
    QCOMPARE(shown.host.log, events);
    QCOMPARE(shown.Current(), (TCellPos{currentCol, currentRow}));
}

void SheetViewTest::editingStartsOnlyWhenTheHostAdmits_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("approve");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("editorText");
    for (const QString how : {"F2", "typed", "double click"}) {
        // A typed character replaces the cell's text, while F2 and the double click open the
        // editor on the text already there.
        const QString kept = how == "typed" ? QStringLiteral("x") : QStringLiteral("甲乙");
        QTest::addRow("%s, admitted", qPrintable(how)) << how << 2 << 2 << 1 << true << kept;
        QTest::addRow("%s, refused", qPrintable(how)) << how << 2 << 2 << 0 << false << "";
        // F8 has no editable input, so it stays closed although the host would admit the edit.
        QTest::addRow("%s, locked cell", qPrintable(how)) << how << 6 << 8 << 1 << false << "";
    }
}

void SheetViewTest::editingStartsOnlyWhenTheHostAdmits() {
    QFETCH(QString, how);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(int, approve);
    QFETCH(bool, opens);
    QFETCH(QString, editorText);
    TShownSheet shown;
    QVERIFY(shown.Activated());
    // The cell is made current first, so the double click is not preceded by a move to it.
    shown.MakeCurrent(col, row);
    shown.host.allowEdit = approve;
    if (how == "F2") {
        QTest::keyClick(shown.view, Qt::Key_F2);
    } else if (how == "typed") {
        // Keys go to the view, but the double click below goes to the viewport.
        QTest::keyClick(shown.view, Qt::Key_X);
    } else {
        QTest::mouseDClick(shown.Viewport(), Qt::LeftButton, {}, shown.CentreOf(col, row));
    }
    QCOMPARE(shown.view->IsEditing(), opens);
    const bool asked =
        shown.host.log.contains(QStringLiteral("AllowEditCell %1,%2").arg(col).arg(row));
    // A locked cell is never offered to the host.
    QCOMPARE(asked, col != 6);
    if (opens) {
        QVERIFY(shown.view->Editor()->isVisible());
        QVERIFY(shown.view->Editor()->hasFocus());
        QCOMPARE(shown.EditorText(), editorText);
        // The editor must not spill over the cell it stands for; B2 counts with its whole merged
        // range.
        QVERIFY(shown.view->CellRect(col, row).contains(shown.view->Editor()->geometry()));
    } else {
        QCOMPARE(shown.view->Editor(), nullptr);
        // Editor() is null without an edit, yet the line edit exists as a hidden child of the
        // view, so it is looked up directly.
        QVERIFY(shown.view->findChild<QLineEdit*>()->isHidden());
    }
}

void SheetViewTest::finishingAnEditAsksTheHost_data() {
    QTest::addColumn<int>("approve");
    QTest::addColumn<QString>("rewritten");
    QTest::addColumn<QString>("cellText");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("approved") << 1 << ""
                              << "丙丁" << QStringList{"EditFinish 丙丁", "ChangeCell 2,2 丙丁"};
    // A refusal throws the typed text away, and the host hears of no change.
    QTest::newRow("refused") << 0 << ""
                             << "甲乙" << QStringList{"EditFinish 丙丁"};
    QTest::newRow("rewritten by the host")
        << 1 << "丙"
        << "丙" << QStringList{"EditFinish 丙丁", "ChangeCell 2,2 丙"};
    // What counts is the text after the host's rewriting: it equals the cell's own again, so no
    // ChangeCell follows although the user typed something else.
    QTest::newRow("rewritten back to the old text") << 1 << "甲乙"
                                                    << "甲乙" << QStringList{"EditFinish 丙丁"};
}

void SheetViewTest::finishingAnEditAsksTheHost() {
    QFETCH(int, approve);
    QFETCH(QString, rewritten);
    QFETCH(QString, cellText);
    QFETCH(QStringList, events);
    TShownSheet shown;
    shown.MakeCurrent(2, 2);
    shown.host.approveEditFinish = approve;
    // An empty value in the table means that the host leaves the text alone.
    if (!rewritten.isEmpty()) {
        shown.host.rewriteFinishedText = [rewritten](std::string& text) {
            text = rewritten.toStdString();
        };
    }
    QVERIFY(shown.view->StartEdit());
    auto* editor = qobject_cast<QLineEdit*>(shown.view->Editor());
    QVERIFY(editor != nullptr);
    editor->setText(QStringLiteral("丙丁"));
    // Starting the edit asked the host too; only the events of the finish are compared.
    shown.host.log.clear();
    shown.view->CommitEdit();
    // The editor closes in every case, even when the host refuses the text.
    QVERIFY(!shown.view->IsEditing());
    QCOMPARE(Q(shown.sheet.GetCellText(2, 2)), cellText);
    QCOMPARE(shown.host.log, events);
}

void SheetViewTest::editsEndByEveryWay_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("cellText");
    QTest::addColumn<QStringList>("events");
    // The two events of a stored edit; the ways of ending it differ in what the host hears around
    // them.
    const QStringList committed{"EditFinish 新", "ChangeCell 4,1 新"};
    // The edit is stored before the host hears the key, so a host that moves on at Enter finds the
    // new text in the cell.
    QTest::newRow("Enter") << "Enter"
                           << "新" << (committed + QStringList{"KeyDown 13"});
    QTest::newRow("Tab") << "Tab"
                         << "新" << (committed + QStringList{"KeyDown 9"});
    // Pressing Shift is heard on its own while the edit is still open, hence before the two events
    // of the commit.
    QTest::newRow("Shift+Tab") << "Shift+Tab"
                               << "新"
                               << (QStringList{"KeyDown 16 shift"} + committed +
                                   QStringList{"KeyDown 9 shift"});
    QTest::newRow("EndEdit") << "EndEdit"
                             << "新" << committed;
    // The text is stored before the host is asked about the move, still for the cell that was
    // edited.
    QTest::newRow("a click elsewhere")
        << "click"
        << "新" << (committed + QStringList{"AllowMove 4,1>1,1", "SelChanged 4,1>1,1"});
    QTest::newRow("the focus elsewhere") << "focus"
                                         << "新" << committed;
    // Escape asks for approval as well, but with the cell's old text, so no change follows. The
    // host does not hear the key itself.
    QTest::newRow("Escape") << "Escape"
                            << "旧" << QStringList{"EditFinish 旧"};
}

void SheetViewTest::editsEndByEveryWay() {
    QFETCH(QString, how);
    QFETCH(QString, cellText);
    QFETCH(QStringList, events);
    TShownSheet shown;
    QVERIFY(shown.Activated());
    shown.sheet.SetCellText(4, 1, "旧");
    shown.MakeCurrent(4, 1);
    QVERIFY(shown.view->StartEdit());
    // Kept in a variable because Editor() gives null once the edit has ended, and the widget is
    // checked for being hidden afterwards.
    QWidget* editor = shown.view->Editor();
    qobject_cast<QLineEdit*>(editor)->setText(QStringLiteral("新"));
    shown.host.log.clear();
    if (how == "Enter") {
        QTest::keyClick(editor, Qt::Key_Return);
    } else if (how == "Tab") {
        QTest::keyClick(editor, Qt::Key_Tab);
    } else if (how == "Shift+Tab") {
        QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (how == "EndEdit") {
        // Called on the sheet, as a host would that knows nothing of the view.
        shown.sheet.EndEdit();
    } else if (how == "click") {
        shown.Click(1, 1);
    } else if (how == "focus") {
        // Losing the focus to another widget stores the edit as Enter does.
        shown.other->setFocus(Qt::MouseFocusReason);
    } else {
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    QVERIFY(!shown.view->IsEditing());
    QVERIFY(editor->isHidden());
    QCOMPARE(Q(shown.sheet.GetCellText(4, 1)), cellText);
    QCOMPARE(shown.host.log, events);
    // Keys ending an edit move nothing: the host does.
    if (how != "click") {
        QCOMPARE(shown.Current(), (TCellPos{4, 1}));
    }
}

// QTest presses the modifiers before the key, and the host hears them as keys too.
void SheetViewTest::navigationKeysAreLeftToTheHost_data() {
    // Keys and modifiers travel as plain integers and are cast back in the test; the events
    // expected are joined with a bar.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("heard");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << "KeyDown 9";
    // Qt reports Shift+Tab as a key of its own, Backtab; the host must hear it as Tab, code 9,
    // with Shift.
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier)
                               << "KeyDown 16 shift|KeyDown 9 shift";
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier)
                              << "KeyDown 17 ctrl|KeyDown 9 ctrl";
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "KeyDown 13";
    // Both Enter keys reach the host as code 13.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "KeyDown 13";
    QTest::newRow("Left") << int(Qt::Key_Left) << 0 << "KeyDown 37";
    QTest::newRow("Up") << int(Qt::Key_Up) << 0 << "KeyDown 38";
    QTest::newRow("Right") << int(Qt::Key_Right) << 0 << "KeyDown 39";
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << "KeyDown 40";
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << "KeyDown 46";
    QTest::newRow("Shift+Down") << int(Qt::Key_Down) << int(Qt::ShiftModifier)
                                << "KeyDown 16 shift|KeyDown 40 shift";
}

void SheetViewTest::navigationKeysAreLeftToTheHost() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, heard);
    TShownSheet shown; // its line edit is where Tab could move the focus to
    QVERIFY(shown.Activated());
    shown.MakeCurrent(2, 2);
    // A text in the cell shows that Delete does not clear it by itself: the host hears 46 and the
    // text stays.
    shown.sheet.SetCellText(2, 2, "kept");
    QTest::keyClick(shown.view, static_cast<Qt::Key>(key),
                    static_cast<Qt::KeyboardModifiers>(modifiers));
    QCOMPARE(shown.host.log.join('|'), heard);
    QCOMPARE(shown.Current(), (TCellPos{2, 2}));
    QVERIFY(!shown.view->IsEditing());
    // Qt would move the focus to the line edit on Tab if the view did not keep the key for the
    // host.
    QVERIFY(shown.view->hasFocus());
    QCOMPARE(Q(shown.sheet.GetCellText(2, 2)), QStringLiteral("kept"));
}

void SheetViewTest::aDiscardedKeyDoesNothingButTypeItsCharacter() {
    TShownSheet shown;
    shown.MakeCurrent(4, 1);
    // The set holds F2, which is 113, and the letter codes of V and A, 86 and 65. Ctrl is not in
    // it and is heard as usual.
    shown.host.discardedKeys = {keys::kF1 + 1, 'V', 'A'};
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    QTest::keyClick(shown.view, Qt::Key_F2);
    QVERIFY(!shown.view->IsEditing());
    QTest::keyClick(shown.view, Qt::Key_V, Qt::ControlModifier);
    // No Paste event follows Ctrl+V: the discarded key stops the view before it asks about the
    // clipboard.
    QCOMPARE(shown.host.log, (QStringList{"KeyDown 113", "KeyDown 17 ctrl", "KeyDown 86 ctrl"}));
    QCOMPARE(Q(shown.sheet.GetCellText(4, 1)), QString());
    // The key is the host's; the character it types still reaches the cell.
    QKeyEvent shiftA(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    // Sent as a single event, so no separate press of Shift gets into the log, unlike with
    // QTest::keyClick.
    QCoreApplication::sendEvent(shown.view, &shiftA);
    // The first three lines come from the keys above; the new ones show the key being heard first
    // and the edit being asked for after it.
    QCOMPARE(shown.host.log.mid(3), (QStringList{"KeyDown 65 shift", "AllowEditCell 4,1"}));
    QVERIFY(shown.view->IsEditing());
    QCOMPARE(shown.EditorText(), QStringLiteral("A"));
}

// Up and Down mean nothing to a one-line editor: the host hears them, the edit goes on.
void SheetViewTest::keysTheEditorLeavesReachTheHost() {
    TShownSheet shown;
    shown.MakeCurrent(4, 1);
    QVERIFY(shown.view->StartEdit());
    QWidget* editor = shown.view->Editor();
    QTest::keyClicks(editor, QStringLiteral("ab"));
    // Drops the events of starting the edit and typing, so that only the two arrow keys remain.
    shown.host.log.clear();
    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(shown.host.log, (QStringList{"KeyDown 38", "KeyDown 40"}));
    QVERIFY(shown.view->IsEditing());
    QCOMPARE(shown.EditorText(), QStringLiteral("ab"));
    QCOMPARE(shown.Current(), (TCellPos{4, 1}));
}

void SheetViewTest::chineseTextReachesTheCell_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("cellText");
    // Text committed to the view without an open editor starts an edit in the current cell.
    QTest::newRow("committed to the view") << "view" << 4 << 1 << "张三";
    // The caret stands at the end of the old text, so the characters are added after it.
    QTest::newRow("committed to the editor") << "editor" << 2 << 2 << "甲乙张三";
    QTest::newRow("keys carrying text") << "keys" << 4 << 1 << "张三";
    QTest::newRow("committed to a cell that wraps") << "view" << 1 << 6 << "张三";
    // No editor opens for a locked cell, and the text goes nowhere.
    QTest::newRow("committed to a locked cell") << "view" << 6 << 8 << "locked";
}

void SheetViewTest::chineseTextReachesTheCell() {
    QFETCH(QString, how);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, cellText);
    TShownSheet shown;
    shown.MakeCurrent(col, row);
    const QString typed = QStringLiteral("张三");
    if (how == "view") {
        CommitText(*shown.view, typed);
    } else if (how == "editor") {
        QVERIFY(shown.view->StartEdit());
        CommitText(*shown.view->Editor(), typed);
    } else {
        // The first character goes to the view and opens the editor; the second has to go to the
        // editor, which holds the focus from then on.
        KeyWithText(*shown.view, typed.left(1));
        QVERIFY(shown.view->IsEditing());
        KeyWithText(*shown.view->Editor(), typed.mid(1));
    }
    // For the locked cell there is no editor to confirm.
    if (shown.view->IsEditing()) {
        QTest::keyClick(shown.view->Editor(), Qt::Key_Return);
    }
    QCOMPARE(Q(shown.sheet.GetCellText(col, row)), cellText);
    // Leaves out the locked cell, where no change may be reported.
    if (cellText.contains(typed)) {
        QVERIFY(shown.host.log.contains(
            QStringLiteral("ChangeCell %1,%2 %3").arg(col).arg(row).arg(cellText)));
    }
}

void SheetViewTest::buttonCellsRaiseTheirClick() {
    // A click first makes the cell current, so these two come before the button's own event.
    const QStringList moved{"AllowMove 1,1>4,4", "SelChanged 1,1>4,4"};
    // A refused move also withholds the button's click. The zero that ends each button event is
    // the sheet index.
    const struct {
        const char* where = nullptr;
        bool onButton = false;
        bool doubleClick = false;
        int approveMove = 0;
        QStringList events;
    } cases[] = {
        {"on the button", true, false, 1, moved + QStringList{"ButtonCellClicked 4,4,0"}},
        {"beside the button", false, false, 1, moved},
        {"on the button, the move refused", true, false, 0, {"AllowMove 1,1>4,4"}},
        // Two clicks on the button, not an edit: Qt delivers a press before the double click.
        {"twice on the button", true, true, 1,
         moved +
             QStringList{"ButtonCellClicked 4,4,0", "ButtonCellClicked 4,4,0", "MouseDClick 4,4"}},
    };
    for (const auto& [where, onButton, doubleClick, approveMove, events] : cases) {
        TShownSheet shown;
        shown.host.allowMove = approveMove;
        const QRect cell = shown.view->CellRect(4, 4);
        // The button lies at the cell's right end. D4 reaches from x 172 to 243, so the points are
        // at 237 on the button and at 178 beside it.
        const QPoint point = onButton ? QPoint(cell.right() - 6, cell.center().y())
                                      : QPoint(cell.left() + 6, cell.center().y());
        shown.ClickAt(point);
        if (doubleClick) {
            // The press counts as the second click on the button, and the double click adds only
            // its own event.
            QTest::mousePress(shown.Viewport(), Qt::LeftButton, {}, point);
            QTest::mouseDClick(shown.Viewport(), Qt::LeftButton, {}, point);
        }
        QVERIFY2(shown.host.log == events, qPrintable(where + (": " + shown.host.log.join('|'))));
        // D4 is editable, so clicking it could have started an edit.
        QVERIFY2(!shown.view->IsEditing(), where);
    }
}

void SheetViewTest::dropCellsSetThePickedItem() {
    TShownSheet shown;
    const QRect cell = shown.view->CellRect(5, 4);
    // As with the button, the arrow lies at the cell's right end.
    const QPoint arrow(cell.right() - 6, cell.center().y());
    const QStringList items = ChooseFromPopup(QStringLiteral("dropList"), QStringLiteral("女"),
                                              [&] { shown.ClickAt(arrow); });
    QCOMPARE(items, (QStringList{"男", "女"}));
    QCOMPARE(Q(shown.sheet.GetCellText(5, 4)), QStringLiteral("女"));
    // The last line carries the new text because the host reads it from the sheet: the item is set
    // before the event is raised.
    QCOMPARE(shown.host.log,
             (QStringList{"AllowMove 1,1>5,4", "SelChanged 1,1>5,4", "DropCellSelected 5,4 女"}));

    // Dismissed: nothing changes; beside the arrow: no list.
    shown.host.log.clear();
    // The empty caption matches no item, so the helper closes the list. The cell is current by
    // now, so the click moves nothing either.
    ChooseFromPopup(QStringLiteral("dropList"), QString(), [&] { shown.ClickAt(arrow); });
    QCOMPARE(Q(shown.sheet.GetCellText(5, 4)), QStringLiteral("女"));
    QCOMPARE(shown.host.log, QStringList{});
    const QStringList none = ChooseFromPopup(QStringLiteral("dropList"), QStringLiteral("男"), [&] {
        shown.ClickAt({cell.left() + 4, cell.center().y()});
    });
    // Beside the arrow the helper waits in vain and gives back its starting value.
    QCOMPARE(none, QStringList{"(no menu)"});

    // From the keyboard: F4 on the current drop-down cell.
    shown.host.log.clear();
    // The host hears F4 as code 115 before the list opens.
    ChooseFromPopup(QStringLiteral("dropList"), QStringLiteral("男"),
                    [&] { QTest::keyClick(shown.view, Qt::Key_F4); });
    QCOMPARE(Q(shown.sheet.GetCellText(5, 4)), QStringLiteral("男"));
    QCOMPARE(shown.host.log, (QStringList{"KeyDown 115", "DropCellSelected 5,4 男"}));
}

void SheetViewTest::theContextMenuShowsTheHostsItems() {
    // The host is asked for its items on every right click. If it adds none, the event is still
    // heard but no menu opens.
    const struct {
        const char* name = nullptr;
        std::vector<osmir::edit::TMenuItem> items;
        QString chosen;
        QStringList captions;
        QStringList events;
    } cases[] = {
        {"an item chosen",
         {{1122, "清空本行数据(&Q)"}, {1125, "清空照片(&Q)"}},
         "清空照片(&Q)",
         {"清空本行数据(&Q)", "清空照片(&Q)"},
         {"MenuStart 1,6,0", "MenuCommand 1,6,1125"}},
        {"dismissed", {{1122, "清空本行数据(&Q)"}}, "", {"清空本行数据(&Q)"}, {"MenuStart 1,6,0"}},
        {"no item added", {}, "", {"(no menu)"}, {"MenuStart 1,6,0"}},
    };
    for (const auto& [name, items, chosen, captions, events] : cases) {
        TShownSheet shown;
        shown.host.menuItems = items;
        // The current cell is A1 and the menu is opened over A6. The events name A6, the cell
        // under the pointer, and no move is asked for.
        const QPoint point = shown.CentreOf(1, 6);
        const QStringList seen = ChooseFromPopup(QStringLiteral("sheetMenu"), chosen, [&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, point,
                                    shown.Viewport()->mapToGlobal(point));
            QCoreApplication::sendEvent(shown.Viewport(), &event);
        });
        QVERIFY2(seen == captions, name);
        QVERIFY2(shown.host.log == events, name);
        // The menu is closed for items: one added now is not kept.
        shown.sheet.AddMenuItem(1, "late");
        // Compares with the number the host added, so the late item would show as one too many.
        QVERIFY2(shown.sheet.MenuItems().size() == items.size(), name);
    }
}

void SheetViewTest::clipboardActionsAskTheHost() {
    // Copying asks the host nothing, whatever its answers are. A cut reports the change with an
    // empty text, hence the blank at the end of its line. A refused cut leaves the clipboard as it
    // was, and a paste drops the line break that ends the clipboard's text.
    const struct {
        const char* name = nullptr;
        Qt::Key key = Qt::Key_unknown;
        int approve = 0;
        QString cellText;
        QString clipboard;
        QStringList events;
    } cases[] = {
        {"copy", Qt::Key_C, 1, "甲乙", "甲乙", {"KeyDown 17 ctrl", "KeyDown 67 ctrl"}},
        {"cut",
         Qt::Key_X,
         1,
         "",
         "甲乙",
         {"KeyDown 17 ctrl", "KeyDown 88 ctrl", "Cut", "ChangeCell 2,2 "}},
        {"cut refused",
         Qt::Key_X,
         0,
         "甲乙",
         "粘贴\r\n",
         {"KeyDown 17 ctrl", "KeyDown 88 ctrl", "Cut"}},
        {"paste",
         Qt::Key_V,
         1,
         "粘贴",
         "粘贴\r\n",
         {"KeyDown 17 ctrl", "KeyDown 86 ctrl", "Paste 2,2", "ChangeCell 2,2 粘贴"}},
        {"paste refused",
         Qt::Key_V,
         0,
         "甲乙",
         "粘贴\r\n",
         {"KeyDown 17 ctrl", "KeyDown 86 ctrl", "Paste 2,2"}},
    };
    for (const auto& [name, key, approve, cellText, clipboard, events] : cases) {
        TShownSheet shown;
        shown.MakeCurrent(3, 3); // a later cell of the merged range: its first cell is meant
        shown.host.approveCut = approve;
        shown.host.approvePaste = approve;
        // Set anew for each case, because the copy and the cut before it have changed the
        // clipboard.
        QApplication::clipboard()->setText(QStringLiteral("粘贴\r\n"));
        QTest::keyClick(shown.view, key, Qt::ControlModifier);
        QVERIFY2(Q(shown.sheet.GetCellText(2, 2)) == cellText, name);
        QVERIFY2(QApplication::clipboard()->text() == clipboard, name);
        QVERIFY2(shown.host.log == events, qPrintable(name + (": " + shown.host.log.join('|'))));
        QVERIFY2(!shown.view->IsEditing(), name);
    }
}

void SheetViewTest::picturesKeepTheirRatio_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QSize>("drawnSize");
    // The cell B2:C3 is 132 x 50; a picture gets it less one pixel all round: 130 x 48.
    QTest::newRow("photo, enlarged") << osmir::edit::kImagePhoto << QSize(20, 10) << QSize(96, 48);
    // The smaller of the two factors counts. For 520 by 96 they are 0.25 and 0.5, which gives 130
    // by 24; the photo above gets 4.8 and not 6.5, hence 96 by 48.
    QTest::newRow("photo, reduced") << osmir::edit::kImagePhoto << QSize(520, 96) << QSize(130, 24);
    // This style is not enlarged: a picture smaller than the cell keeps its own size.
    QTest::newRow("default picture, own size")
        << osmir::edit::kImageDefaultPicture << QSize(20, 10) << QSize(20, 10);
    // Too large for the cell, it is reduced like a photo; here both factors are 0.5, so it fills
    // the room exactly.
    QTest::newRow("default picture, reduced")
        << osmir::edit::kImageDefaultPicture << QSize(260, 96) << QSize(130, 48);
}

void SheetViewTest::picturesKeepTheirRatio() {
    QFETCH(int, style);
    QFETCH(QSize, pictureSize);
    QFETCH(QSize, drawnSize);
    const osmir::test::TempDir dir;
    const QString file = QString::fromStdString((dir / "picture.png").string());
    QImage picture(pictureSize, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // PNG stores pixels without loss, so the red searched for below is exactly the red filled in.
    QVERIFY(picture.save(file));
    TShownSheet shown;
    // The text is removed, as its strokes could cover parts of the picture.
    shown.sheet.SetCellText(2, 2, "");
    shown.sheet.SetCellImage(2, 2, shown.sheet.AddImage(file.toStdString()), style);
    const QImage image = Render(*shown.view);
    QRect red;
    const QRect cell = shown.view->CellRect(2, 2);
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (image.pixel(x, y) == QColor(Qt::red).rgb()) {
                // The rectangle starts out null and grows with each red pixel, so it ends as the
                // bounds of the picture as drawn.
                red |= QRect(x, y, 1, 1);
            }
        }
    }
    QCOMPARE(red.size(), drawnSize);
    // One pixel of play allows for rounding when the space left over is an odd number.
    QVERIFY(qAbs(red.center().x() - cell.center().x()) <= 1);
    QVERIFY(qAbs(red.center().y() - cell.center().y()) <= 1);
}

void SheetViewTest::laidOutTextKeepsItsOwnLines_data() {
    QTest::addColumn<bool>("laidOut");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    // Characters with strokes from top to bottom, so that a line of them is one band of ink.
    const QString longLine = QStringLiteral("田甲申中田甲申中田甲");
    // Two or three characters fit on a line of the narrow cell, whatever the face's metrics.
    QTest::newRow("wrapped") << false << longLine << 4;
    // Laid-out text is not wrapped even where it is wider than the cell; only its own breaks start
    // a new line.
    QTest::newRow("laid out, one line") << true << longLine << 1;
    QTest::newRow("laid out, its own break") << true << QStringLiteral("田甲\n申中") << 2;
}

// A1 (40 pixels wide) wraps and is made 120 high: the lines of text drawn are the bands of rows
// with ink in them.
void SheetViewTest::laidOutTextKeepsItsOwnLines() {
    QFETCH(bool, laidOut);
    QFETCH(QString, text);
    QFETCH(int, lines);
    TShownSheet shown;
    TSheet& sheet = shown.sheet;
    sheet.SetRowHeight(1, 120);
    sheet.SetCellWrap(1, 1, true);
    sheet.SetCellVAlign(1, 1, osmir::edit::TVertAlign::Top);
    const std::string cellText = text.toStdString();
    if (laidOut) {
        // The same cell, still set to wrap, gets its text in another way: this call marks the text
        // as already laid out.
        sheet.SetResumeText(1, 1, cellText);
    } else {
        sheet.SetCellText(1, 1, cellText);
    }
    sheet.Redraw();
    const QImage image = Render(*shown.view);
    // Two pixels less on each side keep lines along the cell's edges from being taken for ink.
    const QRect cell = shown.view->CellRect(1, 1).adjusted(2, 2, -2, -2);
    int bands = 0;
    bool inBand = false;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        bool ink = false;
        for (int x = cell.left(); x <= cell.right() && !ink; ++x) {
            // Dark enough counts as ink; the loop ends at the first such pixel, since one is
            // enough for the row.
            ink = qGray(image.pixel(x, y)) < 128;
        }
        // A band is counted where ink follows a row without any: blank, ink, ink, blank, ink makes
        // two.
        bands += ink && !inBand ? 1 : 0;
        inBand = ink;
    }
    if (laidOut) {
        QCOMPARE(bands, lines);
    } else {
        // The face decides how many characters fit. Three to a line make four lines of the ten
        // characters, two make five, so only the lower bound is fixed.
        QVERIFY2(bands >= lines, qPrintable(QString::number(bands)));
    }
}

void SheetViewTest::theEditorTakesTheCellsLook() {
    TShownSheet shown;
    TSheet& sheet = shown.sheet;
    sheet.SetCellFontName(4, 1, "宋体");
    sheet.SetCellFontSize(4, 1, 14);
    sheet.SetCellBold(4, 1, true);
    sheet.SetCellAlign(4, 1, osmir::edit::THorzAlign::Right);
    // Cells hold an index into the sheet's colours, which FindColor gives for the colour wanted.
    sheet.SetCellBackColor(4, 1, sheet.FindColor(osmir::edit::Rgb(238, 238, 238)));
    shown.MakeCurrent(4, 1);
    QVERIFY(shown.view->StartEdit());
    auto* editor = qobject_cast<QLineEdit*>(shown.view->Editor());
    QVERIFY(editor != nullptr);
    // The face the template names goes through the program's substitutions.
    QCOMPARE(editor->font().families(), (QStringList{"Noto Serif CJK SC", "AR PL UMing CN"}));
    QCOMPARE(editor->font().pointSize(), 14);
    QVERIFY(editor->font().bold());
    // The mask leaves out the vertical flags, which are part of the same value.
    QCOMPARE(editor->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(editor->palette().color(QPalette::Base), QColor(238, 238, 238));
    // Ends this edit before another cell is made current and edited.
    shown.view->CancelEdit();
    // A cell that wraps is edited in a text editor, over the cell.
    shown.MakeCurrent(1, 6);
    QVERIFY(shown.view->StartEdit());
    QVERIFY(qobject_cast<QPlainTextEdit*>(shown.view->Editor()) != nullptr);
    QVERIFY(shown.view->CellRect(1, 6).contains(shown.view->Editor()->geometry()));
}

// The dotted frame lies two pixels inside the current cell, along its top.
void SheetViewTest::theFocusHintCanBeTurnedOff() {
    TShownSheet shown;
    QVERIFY(shown.Activated());
    shown.MakeCurrent(4, 1);
    // The hint is looked for on a focused view in an active window, so both are made sure of
    // first.
    shown.view->setFocus();
    const auto hintPixels = [&shown] {
        // Grabbing the viewport paints it anew, so a change of the setting shows without waiting
        // for the event loop.
        const QImage image = shown.Viewport()->grab().toImage();
        const QRect cell = shown.view->CellRect(4, 1);
        const QRgb hint = shown.view->palette().color(QPalette::Highlight).rgb();
        int count = 0;
        for (int x = cell.left() + 2; x < cell.right() - 2; ++x) {
            // Only pixels of exactly the highlight colour count. The frame is dotted, so the test
            // asks for some of them and not for a full line.
            count += image.pixel(x, cell.top() + 2) == hint ? 1 : 0;
        }
        return count;
    };
    QVERIFY(shown.view->IsFocusHintVisible());
    QVERIFY(hintPixels() > 0);
    shown.view->SetFocusHintVisible(false);
    QCOMPARE(hintPixels(), 0);
}

void SheetViewTest::bordersDrawTheirStyleAndColour_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("drawn");
    QTest::addColumn<int>("width");
    const QColor blue(0, 128, 255);
    QTest::newRow("thin in its colour") << 1 << blue << blue << 1;
    // Style 2 disregards the colour set for the side and draws in black.
    QTest::newRow("thin frame in the default colour") << 2 << blue << QColor(Qt::black) << 1;
    QTest::newRow("thick in its colour") << 3 << blue << blue << 2;
    // An invalid colour stands for the sheet's default, which is drawn black.
    QTest::newRow("thick in the default colour") << 3 << QColor() << QColor(Qt::black) << 2;
    // Without a style nothing is drawn, even though a colour is set.
    QTest::newRow("none") << 0 << blue << QColor(Qt::white) << 0;
}

void SheetViewTest::bordersDrawTheirStyleAndColour() {
    QFETCH(int, style);
    QFETCH(QColor, color);
    QFETCH(QColor, drawn);
    QFETCH(int, width);
    TShownSheet shown;
    TSheet& sheet = shown.sheet;
    // kDefaultColor stands in the place of an index when the case gives no colour.
    const int index = color.isValid() ? sheet.FindColor(color.rgb()) : osmir::edit::kDefaultColor;
    // The bottom side of D1: the row of pixels shared with D2, and what lies above it.
    sheet.SetCellBorder(4, 1, TBorderSide::Bottom, style);
    sheet.SetCellBorderColor(4, 1, TBorderSide::Bottom, index);
    const QImage image = Render(*shown.view);
    const QRect cell = shown.view->CellRect(4, 1);
    // The middle of the cell, away from the corners where other borders may meet this one.
    const int x = cell.center().x();
    // Goes upwards from the cell's last row of pixels. Three rows are always looked at, so a
    // border drawn too thick fails as well: with a width of 2, rows 0 and 1 are coloured and row 2
    // must be white.
    for (int line = 0; line < 3; ++line) {
        const QColor expected = line < width ? drawn : QColor(Qt::white);
        const QColor found = image.pixelColor(x, cell.bottom() - line);
        QVERIFY2(found == expected, qPrintable(QStringLiteral("line %1: %2, not %3")
                                                   .arg(line)
                                                   .arg(found.name(), expected.name())));
    }
}

void SheetViewTest::theRegistrationTemplateIsDrawnWhole() {
    TSheet sheet;
    sheet.OpenTemplate(osmir::AppPaths(osmir::test::BuiltProgramDir()).GridTemplateFile().string(),
                       "");
    // Declared between the sheet and the view, so the view is destroyed before the two objects it
    // refers to.
    TRecordingHost host(sheet);
    TSheetView view(sheet, host);
    view.resize(1280, 900);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    int width = 0;
    for (int col = 1; col <= sheet.GetColCount(); ++col) {
        width += sheet.GetColWidth(col);
    }
    int height = 0;
    int hidden = 0;
    for (int row = 1; row <= sheet.GetRowCount(); ++row) {
        hidden += sheet.IsRowHidden(row) ? 1 : 0;
        // A hidden row still has a height of its own, so it has to be left out of the sum
        // explicitly.
        height += sheet.IsRowHidden(row) ? 0 : sheet.GetRowHeight(row);
    }
    // Makes sure that the template has hidden rows at all; otherwise the size below would not show
    // that they are skipped.
    QVERIFY(hidden > 0);
    QCOMPARE(view.SheetPixelSize(), QSize(width, height));

    const QImage image = Render(view);
    QCOMPARE(image.size(), QSize(width, height));
    QSet<QRgb> colours;
    int magenta = 0;
    // Looks at every third pixel both ways, one in nine, which keeps the pass over a large image
    // short.
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            colours.insert(image.pixel(x, y));
            magenta += image.pixel(x, y) == QColor(Qt::magenta).rgb() ? 1 : 0;
        }
    }
    // Every pixel painted; backgrounds, lines and antialiased text give many colours.
    QCOMPARE(magenta, 0);
    QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));

    // The photo cell covers V1:Z4, and its background is drawn in its own colour.
    TCellPos photo;
    // The cell is found by its name, so its place is checked below against the range expected.
    for (const TCellPos& cell : sheet.NamedCells()) {
        if (sheet.GetCellName(cell.col, cell.row) == "photo") {
            photo = cell;
        }
    }
    // Columns 22 to 26 are V to Z.
    QCOMPARE(sheet.GetMergedRange(photo.col, photo.row), (TCellRange{22, 1, 26, 4}));
    const QRect rect = view.CellRect(photo.col, photo.row);
    int photoHeight = 0;
    for (int row = 1; row <= 4; ++row) {
        photoHeight += sheet.GetRowHeight(row);
    }
    // The photo ends at the sheet's right edge and spans five columns, each as wide as V, so it
    // starts five such widths before the end.
    QCOMPARE(rect,
             QRect(width - 5 * sheet.GetColWidth(22), 0, 5 * sheet.GetColWidth(22), photoHeight));
    // Any point of the range must lead back to its first cell, which is the one that bears the
    // name.
    QCOMPARE(view.CellAt(rect.center()), photo);
    const int back = sheet.GetCellBackColor(photo.col, photo.row);
    // A cell without a colour of its own is drawn white; any other index is looked up in the
    // sheet's colours.
    const QColor expected = back == osmir::edit::kDefaultColor
                                ? QColor(Qt::white)
                                : QColor::fromRgb(static_cast<QRgb>(sheet.ColorOf(back)));
    // Four pixels in from the corner, clear of the border lines.
    QCOMPARE(image.pixelColor(rect.topLeft() + QPoint(4, 4)), expected);
}

QTEST_MAIN(SheetViewTest)
#include "sheetview_test.moc"
