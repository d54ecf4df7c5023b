// The preview window: the buttons its bits ask for and no others, and each of them at work —
// the navigator and its keys, find across pages, the outline, zoom, save and open of a preview
// document, the export menu, page setup and printing — with every question and file dialog
// answered through the prompter's script.
#include "pagelib/previewwindow.h"

#include "pagelib/pagewidget.h"
#include "pagelib/prepareddocumentfile.h"

#include "samplepages.h"

#include "base/ui/prompter.h"
#include "support/modalwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include <set>

using namespace osmir::pagelib;
using osmir::ui::PromptAnswer;
using osmir::ui::Prompter;
using osmir::ui::PromptRecord;

namespace {

using Names = std::set<QString>;

// The widgets that each bit of "button" brings, in bit order; the designer's two bring none.
const std::vector<std::pair<TPreviewButton, Names>>& WidgetsOfBits() {
    // Built once on the first call and shared by reference. ExpectedFor() and PresentWidgets()
    // both walk this table, so a widget name missing here is neither expected nor looked for, and
    // the button test would pass without noticing it. A new button needs its row here as well as
    // in the list of everything in the data function.
    static const std::vector<std::pair<TPreviewButton, Names>> widgets{
        {TPreviewButton::Print, {"btnPrint"}},
        {TPreviewButton::Open, {"btnOpen"}},
        {TPreviewButton::Save, {"btnSave"}},
        {TPreviewButton::Export, {"btnExport"}},
        {TPreviewButton::Zoom,
         {"btnZoomIn", "btnZoomOut", "cbZoom", "btnFitWidth", "btnWholePage"}},
        {TPreviewButton::Find, {"btnFind", "edtFind"}},
        {TPreviewButton::Outline, {"btnOutline", "tvOutline"}},
        {TPreviewButton::PageSetup, {"btnPageSetup"}},
        {TPreviewButton::Navigator, {"btnFirst", "btnPrior", "btnNext", "btnLast", "edtPage"}},
    };
    return widgets;
}

// The enumerator's value is the position of its bit, not the mask itself: a button with value 3
// contributes 1 << 3 = 8. An empty list gives 0, which the window takes as the default set and not
// as "no buttons".
std::uint32_t BitsOf(std::initializer_list<TPreviewButton> buttons) {
    std::uint32_t bits = 0;
    for (const TPreviewButton button : buttons) {
        bits |= 1U << static_cast<unsigned>(button);
    }
    return bits;
}

// The close button is expected whatever the bits say, so it starts in the set. A button without a
// row in the table, such as Tools or Edit, adds no name, and ExpectedFor({}) is therefore just
// btnClose.
Names ExpectedFor(std::initializer_list<TPreviewButton> buttons) {
    Names names{"btnClose"};
    for (const auto& [button, widgets] : WidgetsOfBits()) {
        if (std::find(buttons.begin(), buttons.end(), button) != buttons.end()) {
            names.insert(widgets.begin(), widgets.end());
        }
    }
    return names;
}

// Every widget of the toolbar's kinds and of the find bar and outline that the window holds.
Names PresentWidgets(const TPreviewWindow& window) {
    // Looks for existence, not visibility: findChild searches the whole tree of children and also
    // finds hidden widgets, so the find edit counts even while its bar is closed. Visibility of
    // the toolbar's buttons is checked separately by the test.
    Names present;
    for (const auto& [button, widgets] : WidgetsOfBits()) {
        for (const QString& name : widgets) {
            if (window.findChild<QWidget*>(name) != nullptr) {
                present.insert(name);
            }
        }
    }
    if (window.findChild<QWidget*>(QStringLiteral("btnClose")) != nullptr) {
        present.insert(QStringLiteral("btnClose"));
    }
    return present;
}

// The set is sorted, so equal sets always give equal strings, and a failed comparison prints the
// names themselves.
QString Joined(const Names& names) {
    return QStringList(names.begin(), names.end()).join(QLatin1Char(' '));
}

// Both the type and the object name must match. A miss ends the whole test run through qFatal,
// which is why callers use the result without a null check; use findChild directly where absence
// is a valid outcome, as PresentWidgets() does.
template <typename T = QWidget> T* Child(const QObject& window, const QString& name) {
    T* child = window.findChild<T*>(name);
    if (child == nullptr) {
        qFatal("no widget %s", qPrintable(name));
    }
    return child;
}

// Sends a real press and release through the widget's event handling instead of calling click() on
// the button.
void Click(const QObject& window, const QString& name) {
    QTest::mouseClick(Child<QToolButton>(window, name), Qt::LeftButton);
}

// Page widgets are named from 1, while CurrentPage() counts from 0. That is why the tests compare
// CurrentPage() with page - 1 but pass page itself to this helper.
TPageWidget* PageWidget(const QObject& window, int number) {
    return Child<TPageWidget>(window, QStringLiteral("pnlPage%1").arg(number));
}

// A shown window over `document`, laid out.
std::unique_ptr<TPreviewWindow> Shown(TPreparedDocument document, TPreviewOptions options = {}) {
    // The document is taken by value and moved on, so a test that passes a named document keeps
    // its own copy to compare with later. The fixed size below matters too: the fitted zoom and
    // the scroll positions that tests measure depend on it.
    auto window = std::make_unique<TPreviewWindow>(std::move(document), options);
    window->resize(1000, 700);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        qFatal("the preview window was not exposed");
    }
    // Delivers the pending layout and resize events, so that page sizes and positions are settled
    // before a test reads them.
    QApplication::processEvents();
    return window;
}

// Where the top of page `number` is in the view: between 0 and its height when it is shown.
int PageTopInView(const TPreviewWindow& window, int number) {
    // The result is in viewport pixels and turns negative once the top of the page has been
    // scrolled out above the view.
    const auto* scroll = Child<QScrollArea>(window, QStringLiteral("scrPages"));
    return PageWidget(window, number)->mapTo(scroll->viewport(), QPoint(0, 0)).y();
}

// Accepts the upper third of the view instead of exactly 0, so margins around the pages do no
// harm. With a viewport 600 high, tops from 0 to 199 pass, while -1 and 200 fail.
bool PageIsAtTop(const TPreviewWindow& window, int number) {
    const auto* scroll = Child<QScrollArea>(window, QStringLiteral("scrPages"));
    const int top = PageTopInView(window, number);
    return top >= 0 && top < scroll->viewport()->height() / 3;
}

// text() includes the spin box's prefix and suffix, so the total in "1 / 5" is checked too;
// value() would give only the number.
QString PageBox(const TPreviewWindow& window) {
    return Child<QSpinBox>(window, QStringLiteral("edtPage"))->text();
}

// A file that is missing or cannot be opened gives empty bytes. PdfPageSizes() then finds no
// pages, and the caller's page count comparison fails.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pages of a PDF that Qt wrote (its page objects are not compressed), with their media box
// sizes in points.
std::vector<QSizeF> PdfPageSizes(const QByteArray& pdf) {
    // The pattern takes /Type /Page but not the /Pages tree node, and [^>]*? keeps the search for
    // the media box inside the same dictionary. "/MediaBox [0 0 595 842]" gives QSizeF(595, 842).
    // Reading the bytes as Latin-1 maps each to one character, so binary streams between the
    // objects cannot upset the decoding.
    std::vector<QSizeF> sizes;
    static const QRegularExpression page(QStringLiteral(
        R"(/Type\s*/Page\b(?!s)[^>]*?/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
    auto matches = page.globalMatch(QString::fromLatin1(pdf));
    while (matches.hasNext()) {
        const auto match = matches.next();
        sizes.emplace_back(match.captured(1).toDouble(), match.captured(2).toDouble());
    }
    return sizes;
}

// Walks backwards to give the most recent question of this kind, past later ones of other kinds.
// Null means that none was asked, which some tests require for Error.
const PromptRecord* LastAsked(PromptRecord::Kind kind) {
    const auto& asked = Prompter::Asked();
    for (auto it = asked.rbegin(); it != asked.rend(); ++it) {
        if (it->kind == kind) {
            return &*it;
        }
    }
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after it, once per
// row where a slot of the same name ending in _data supplies rows. Tests therefore share no
// window, and each builds the document it needs.
class PreviewWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Each test queues its own answers and reads only its own questions; the find test, for one,
    // relies on Asked() being empty when nothing was asked.
    void init() { Prompter::StartScript(); }
    void cleanup() {
        // A leftover answer means that a dialog the test counted on was never opened, so this
        // catches a button that silently did nothing.
        QCOMPARE(Prompter::UnusedAnswers(), std::size_t{0});
        Prompter::StopScript();
    }

    void showsExactlyTheButtonsOfItsBits_data() {
        using B = TPreviewButton;
        // The column names and types must match the QFETCH lines of the test, which look them up
        // by name at run time.
        QTest::addColumn<std::uint32_t>("bits");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, std::uint32_t bits, const Names& expected) {
            QTest::newRow(name) << bits << Joined(expected);
        };
        // Tools and Edit are left out because they bring no widgets. The same list therefore
        // serves both for zero bits and for all eleven bits set.
        const auto everything = {B::Print, B::Open,    B::Save,      B::Export,   B::Zoom,
                                 B::Find,  B::Outline, B::PageSetup, B::Navigator};
        row("0: the default set", 0, ExpectedFor(everything));
        row("every bit", 0x7FF, ExpectedFor(everything));
        row("print", BitsOf({B::Print}), ExpectedFor({B::Print}));
        row("open and save", BitsOf({B::Open, B::Save}), ExpectedFor({B::Open, B::Save}));
        row("zoom and outline", BitsOf({B::Zoom, B::Outline}), ExpectedFor({B::Zoom, B::Outline}));
        row("find, page setup, navigator", BitsOf({B::Find, B::PageSetup, B::Navigator}),
            ExpectedFor({B::Find, B::PageSetup, B::Navigator}));
        row("export", BitsOf({B::Export}), ExpectedFor({B::Export}));
        // The bits are not zero, so the default set must not step in, even though none of them
        // brings a widget. What selects the default is the value 0 and not an empty toolbar.
        row("tools and edit only", BitsOf({B::Tools, B::Edit}), ExpectedFor({}));
        row("edit beside print", BitsOf({B::Edit, B::Print}), ExpectedFor({B::Print}));
        // Bits 11 and 20 belong to no button and must be ignored: the value is not zero, so only
        // Save's bit counts and the default set stays out.
        row("bits above the eleven", (1U << 11) | (1U << 20) | BitsOf({B::Save}),
            ExpectedFor({B::Save}));
    }

    void showsExactlyTheButtonsOfItsBits() {
        QFETCH(std::uint32_t, bits);
        QFETCH(QString, expected);
        TPreviewWindow window(osmir::test::SampleDocument(2, 1), TPreviewOptions{bits, 0});
        window.resize(2400, 700); // wide enough that the toolbar folds nothing away
        window.show();
        // isVisible() is true only for widgets whose window is shown, so this must come before the
        // loop below.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(Joined(PresentWidgets(window)), expected);
        // Presence alone would miss a button that exists but was folded away. The name prefix and
        // the parent restrict the check to the window's own toolbar buttons, leaving out buttons
        // elsewhere and helpers that Qt adds, such as a toolbar's extension button.
        for (QToolButton* button : window.findChildren<QToolButton*>()) {
            if (button->objectName().startsWith(QStringLiteral("btn")) &&
                button->parentWidget()->objectName() == QStringLiteral("tbPreview")) {
                QVERIFY2(button->isVisible(), qPrintable(button->objectName()));
            }
        }
    }

    void captionsAreChinese() {
        // Never shown: the title, the captions and the button objects must be there once the
        // constructor returns.
        TPreviewWindow window(osmir::test::SampleDocument(1, 1), {});
        QCOMPARE(window.windowTitle(), QStringLiteral("打印预览"));
        const std::vector<std::pair<const char*, QString>> captions{
            {"btnPrint", "打印"},  {"btnOpen", "打开"},    {"btnSave", "保存"},
            {"btnExport", "导出"}, {"btnZoomIn", "放大"},  {"btnZoomOut", "缩小"},
            {"btnFind", "查找"},   {"btnOutline", "大纲"}, {"btnPageSetup", "页面设置"},
            {"btnFirst", "首页"},  {"btnPrior", "上一页"}, {"btnNext", "下一页"},
            {"btnLast", "末页"},   {"btnClose", "关闭"}};
        for (const auto& [name, caption] : captions) {
            const auto* button = Child<QToolButton>(window, QString::fromLatin1(name));
            QCOMPARE(button->text(), caption);
            QVERIFY(button->toolTip().startsWith(caption) || !button->toolTip().isEmpty());
        }
    }

    void theNavigatorAndItsKeysMoveThroughThePages() {
        const auto window = Shown(osmir::test::SampleDocument(5, 1));
        QCOMPARE(window->CurrentPage(), 0);
        QCOMPARE(PageBox(*window), QStringLiteral("1 / 5"));

        // Mouse clicks, keys and typed input are wrapped alike, so one loop can make the same
        // three checks after each of them.
        struct Step {
            std::function<void()> act;
            int page; // from 1
        };
        auto* scroll = Child<QScrollArea>(*window, QStringLiteral("scrPages"));
        // The steps build on each other, each starting from the page where the one before ended:
        // 1, 2, 3, 5, 5, 4, 1, 1, 2, 5, 4, 1, 4. Inserting or removing a step changes what the
        // later ones must expect.
        const std::vector<Step> steps{
            {[&] { Click(*window, "btnNext"); }, 2},
            {[&] { Click(*window, "btnNext"); }, 3},
            {[&] { Click(*window, "btnLast"); }, 5},
            {[&] { Click(*window, "btnNext"); }, 5}, // stays on the last
            {[&] { Click(*window, "btnPrior"); }, 4},
            {[&] { Click(*window, "btnFirst"); }, 1},
            {[&] { Click(*window, "btnPrior"); }, 1}, // stays on the first
            {[&] { QTest::keyClick(scroll, Qt::Key_PageDown); }, 2},
            {[&] { QTest::keyClick(scroll, Qt::Key_End); }, 5},
            {[&] { QTest::keyClick(scroll, Qt::Key_PageUp); }, 4},
            {[&] { QTest::keyClick(scroll, Qt::Key_Home); }, 1},
            {[&] {
                 auto* box = Child<QSpinBox>(*window, QStringLiteral("edtPage"));
                 // Selecting all first makes the typed 4 replace the current entry instead of
                 // being added to it; Return then commits the number.
                 box->setFocus();
                 box->selectAll();
                 QTest::keyClicks(box, QStringLiteral("4"));
                 QTest::keyClick(box, Qt::Key_Return);
             },
             4},
        };
        for (std::size_t index = 0; index < steps.size(); ++index) {
            steps[index].act();
            QApplication::processEvents();
            const int page = steps[index].page;
            // Three separate things have to agree: the window's own page number, the text of the
            // page box, and where the page really lies in the view. The last catches a number that
            // changed without any scrolling.
            QVERIFY2(window->CurrentPage() == page - 1,
                     qPrintable(QStringLiteral("step %1: on page %2, not %3")
                                    .arg(index)
                                    .arg(window->CurrentPage() + 1)
                                    .arg(page)));
            QCOMPARE(PageBox(*window), QStringLiteral("%1 / 5").arg(page));
            QVERIFY2(PageIsAtTop(*window, page),
                     qPrintable(QStringLiteral("step %1: page %2 is at %3")
                                    .arg(index)
                                    .arg(page)
                                    .arg(PageTopInView(*window, page))));
        }
    }

    void aDocumentWithoutPagesShowsAnEmptyView() {
        const auto window = Shown(TPreparedDocument{});
        QCOMPARE(PageBox(*window), QStringLiteral("0 / 0"));
        // These buttons are still there to click when there are no pages, and each click must come
        // back without a page to act on. Print runs here without a print dialog set by the test.
        for (const char* button : {"btnNext", "btnLast", "btnZoomIn", "btnFitWidth", "btnPrint"}) {
            Click(*window, QString::fromLatin1(button));
        }
        // 0 is also the answer when there is no page at all, so CurrentPage() alone does not prove
        // that a page exists; the page count has to be asked for that.
        QCOMPARE(window->CurrentPage(), 0);
        QVERIFY(window->findChildren<TPageWidget*>().isEmpty());
        Click(*window, "btnFind");
        Child<QLineEdit>(*window, QStringLiteral("edtFind"))->setText(QStringLiteral("张三"));
        Click(*window, "btnFindNext");
        QCOMPARE(Child<QLabel>(*window, QStringLiteral("lblFindResult"))->text(),
                 QStringLiteral("未找到“张三”"));
    }

    void scrollingTheViewChangesThePageBox() {
        const auto window = Shown(osmir::test::SampleDocument(5, 1));
        // At 100% an A4 page is taller than this window on a usual screen, so scrolling to the top
        // of the third page leaves that page filling the view and makes it clearly the current
        // one.
        window->SetZoom(1.0);
        auto* scroll = Child<QScrollArea>(*window, QStringLiteral("scrPages"));
        const int thirdPageTop = PageWidget(*window, 3)->y();
        // No events are processed after this: the page number and the box must already have
        // followed when setValue() returns.
        scroll->verticalScrollBar()->setValue(thirdPageTop);
        QCOMPARE(window->CurrentPage(), 2);
        QCOMPARE(PageBox(*window), QStringLiteral("3 / 5"));
    }

    void findsTextAcrossPagesAndTheRunsOfABox() {
        const auto window = Shown(osmir::test::SampleDocument(5, 1));
        Click(*window, "btnFind");
        auto* edit = Child<QLineEdit>(*window, QStringLiteral("edtFind"));
        auto* result = Child<QLabel>(*window, QStringLiteral("lblFindResult"));
        QVERIFY(edit->isVisible());

        edit->setText(QStringLiteral("王小明")); // "王小" and "明" on two lines of one box
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(window->CurrentPage(), 2);
        QVERIFY(PageIsAtTop(*window, 3));
        const auto& areas = PageWidget(*window, 3)->Highlight();
        // One rectangle for each run that the match touches: the name is split as "王小" and "明", so
        // a single hit gives two areas.
        QCOMPARE(areas.size(), std::size_t{2});
        for (const QRectF& area : areas) {
            // Highlights are in the page's millimetres, not in pixels. The name's box is at (40,
            // 60), 30 wide and 20 high; 5 mm are allowed above and below it for glyph heights. At
            // 12 pt the lines are 12 * 25.4 / 72 * 1.4, or about 5.93 mm, apart, which puts the
            // baselines near 65.9 and 71.9.
            QVERIFY(QRectF(40, 55, 30, 30).contains(area));
        }
        QVERIFY(areas[1].top() > areas[0].bottom() - 1.0); // the second line below the first
        QCOMPARE(result->text(), QStringLiteral("第 3 页，第 1 处，共 1 处"));

        // On every page: from the page being read onwards, round to the first, and back.
        edit->setText(QStringLiteral("审批表"));
        // Changing the text must drop the old highlight at once, before any new search is started.
        QVERIFY(PageWidget(*window, 3)->Highlight().empty());
        // The heading is on all five pages, giving one hit each. A new search begins at the
        // current page, 3, not at the first hit of the document, and after page 5 goes round to 1.
        for (const int page : {3, 4, 5, 1}) {
            Click(*window, "btnFindNext");
            QCOMPARE(window->CurrentPage(), page - 1);
            QVERIFY(!PageWidget(*window, page)->Highlight().empty());
        }
        // Going back from the first hit goes round to the last, on page 5, and the highlight left
        // behind on page 1 has to go.
        Click(*window, "btnFindPrior");
        QCOMPARE(window->CurrentPage(), 4);
        QVERIFY(PageWidget(*window, 1)->Highlight().empty());
        QCOMPARE(result->text(), QStringLiteral("第 5 页，第 5 处，共 5 处"));

        edit->setText(QStringLiteral("不存在的字"));
        Click(*window, "btnFindNext");
        QCOMPARE(result->text(), QStringLiteral("未找到“不存在的字”"));
        // A failed search leaves the reader on the same page, though the highlight of the earlier
        // hit is removed.
        QCOMPARE(window->CurrentPage(), 4);
        for (int page = 1; page <= 5; ++page) {
            QVERIFY(PageWidget(*window, page)->Highlight().empty());
        }
        QVERIFY(Prompter::Asked().empty()); // said in the bar, not in a box

        // Escape in the bar closes the bar, not the window.
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(!edit->isVisible());
        // In a QDialog, Escape calls reject() and closes the window, so the find bar has to use up
        // the key before it gets that far.
        QVERIFY(window->isVisible());
    }

    void theOutlineGoesToTheFirstPageOfItsSet() {
        const auto window = Shown(osmir::test::SampleDocument(3, 2));
        auto* tree = Child<QTreeWidget>(*window, QStringLiteral("tvOutline"));
        QVERIFY(tree->isVisible());
        QCOMPARE(tree->topLevelItemCount(), 3);
        // Pairs of outline row, from 0, and page, from 1. With two pages per person the sets begin
        // on pages 1, 3 and 5. The first set comes last, so that its click has to move the view
        // back.
        const std::vector<std::pair<int, int>> clicks{{1, 3}, {2, 5}, {0, 1}};
        for (const auto& [set, page] : clicks) {
            QTreeWidgetItem* item = tree->topLevelItem(set);
            QCOMPARE(item->text(0),
                     window->Document().outline[static_cast<std::size_t>(set)].title);
            // Item views take mouse events on their viewport, and visualItemRect() is in that
            // viewport's coordinates.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              tree->visualItemRect(item).center());
            QCOMPARE(window->CurrentPage(), page - 1);
            QVERIFY(PageIsAtTop(*window, page));
        }
        // A set's own pages below it.
        QTreeWidgetItem* second = tree->topLevelItem(1);
        QCOMPARE(second->childCount(), 2);
        // A child of a collapsed item has no rectangle to click, so the set must be expanded
        // first. Its second page is page 4 of the document, hence index 3 below.
        tree->expandItem(second);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(second->child(1)).center());
        QCOMPARE(window->CurrentPage(), 3);

        Click(*window, "btnOutline");
        QVERIFY(!tree->isVisible());
        Click(*window, "btnOutline");
        QVERIFY(tree->isVisible());
    }

    void zoomChangesThePageSize() {
        const auto window = Shown(osmir::test::SampleDocument(2, 1));
        auto* box = Child<QComboBox>(*window, QStringLiteral("cbZoom"));
        QCOMPARE(box->currentText(), QStringLiteral("整页"));
        // Setting the text only fills the line edit; Return is what makes the window read and
        // apply it.
        const auto zoomTo = [&](const QString& text) {
            box->lineEdit()->setText(text); // typed: keyClicks cannot carry hanzi
            QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        };
        const auto width = [&] { return PageWidget(*window, 1)->width(); };
        // An A4 page is 210 mm wide: at 96 dpi that is 210 * 96 / 25.4 = 793.7, rounded to 794
        // pixels. Using the window's own dpi keeps the test independent of the screen.
        const int mmToPixels100 = qRound(210 * window->logicalDpiX() / 25.4);

        zoomTo(QStringLiteral("100%"));
        QCOMPARE(width(), mmToPixels100);
        Click(*window, "btnZoomIn");
        QCOMPARE(window->Zoom(), 1.25);
        QCOMPARE(box->currentText(), QStringLiteral("125%"));
        QCOMPARE(width(), qRound(210 * 1.25 * window->logicalDpiX() / 25.4));
        Click(*window, "btnZoomOut");
        Click(*window, "btnZoomOut");
        // Two steps down from 125% pass through 100% and end at 75%.
        QCOMPARE(window->Zoom(), 0.75);
        zoomTo(QStringLiteral("200"));
        QCOMPARE(width(), qRound(210 * 2.0 * window->logicalDpiX() / 25.4));
        zoomTo(QStringLiteral("不是比例"));
        // Text that is not a number must leave the zoom alone, and the box must go back to showing
        // the zoom in force. The 200 before it was accepted without a percent sign.
        QCOMPARE(window->Zoom(), 2.0);
        QCOMPARE(box->currentText(), QStringLiteral("200%"));

        auto* viewport = Child<QScrollArea>(*window, QStringLiteral("scrPages"))->viewport();
        const QPointF at(100, 100);
        // An angle of -120 is one notch of the wheel towards the user; with Ctrl held it zooms out
        // instead of scrolling. From 200% it goes to 150%, while a step near 100% is 25 points, so
        // the steps are not all of one size.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        QCOMPARE(window->Zoom(), 1.5);

        Click(*window, "btnFitWidth");
        QCOMPARE(box->currentText(), QStringLiteral("页宽"));
        // The width is measured against the viewport and not the window, leaving 24 pixels in
        // total beside the page.
        QCOMPARE(width(), viewport->width() - 24);
        Click(*window, "btnWholePage");
        QCOMPARE(box->currentText(), QStringLiteral("整页"));
        const TPageWidget* page = PageWidget(*window, 1);
        QVERIFY(page->height() <= viewport->height() - 24);
        // The page must fit, and also be as large as it can: at least one dimension has to come
        // within 2 pixels of its limit, whichever is the tighter. Without this check a tiny page
        // would pass as well.
        QVERIFY(page->height() >= viewport->height() - 26 ||
                page->width() >= viewport->width() - 26);
        // The whole page follows the window's size.
        const int before = page->height();
        // Whole page is a mode that stays in force, not a zoom worked out once. The same page
        // widget is read before and after, so a resize has to change the existing widgets and not
        // replace them.
        window->resize(1000, 900);
        QApplication::processEvents();
        QVERIFY(page->height() > before);
    }

    void aSavedDocumentOpensAgainWithItsPages() {
        QTemporaryDir folder;
        const TPreparedDocument original = osmir::test::SampleDocument(3, 2);
        {
            const auto window = Shown(original);
            // The answer is queued before the click, because the click runs the whole question and
            // the save before it returns. The path has no suffix; the window has to add .qvd.
            Prompter::AddAnswer(PromptAnswer::Path(folder.filePath(QStringLiteral("登记表"))));
            Click(*window, "btnSave");
        }
        const QString saved = folder.filePath(QStringLiteral("登记表.qvd"));
        QVERIFY(QFile::exists(saved));
        const PromptRecord* asked = LastAsked(PromptRecord::Kind::SaveFile);
        QVERIFY(asked != nullptr);
        QCOMPARE(asked->text, QStringLiteral("预览文档 (*.qvd)"));

        // The first window is destroyed by now, so the pages can only come from the file. This one
        // starts with a single page, which makes a failed load easy to tell from a good one.
        const auto window = Shown(osmir::test::SampleDocument(1, 1));
        Prompter::AddAnswer(PromptAnswer::Path(saved));
        Click(*window, "btnOpen");
        QVERIFY(window->Document() == original);
        // Three sets of two pages make 6. The page widget of the replaced document must already be
        // gone, or it would be counted as a seventh.
        QCOMPARE(window->findChildren<TPageWidget*>().size(), 6);
        QCOMPARE(PageBox(*window), QStringLiteral("1 / 6"));
        QCOMPARE(Child<QTreeWidget>(*window, QStringLiteral("tvOutline"))->topLevelItemCount(), 3);
        QCOMPARE(LastAsked(PromptRecord::Kind::OpenFile)->text, QStringLiteral("预览文档 (*.qvd)"));
        QVERIFY(LastAsked(PromptRecord::Kind::Error) == nullptr);
    }

    void aFileThatIsNotAPreviewDocumentIsRefused() {
        QTemporaryDir folder;
        const QString junk = folder.filePath(QStringLiteral("坏.qvd"));
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a preview document");
        file.close();
        const TPreparedDocument document = osmir::test::SampleDocument(2, 1);
        const auto window = Shown(document);
        Prompter::AddAnswer(PromptAnswer::Path(junk));
        Click(*window, "btnOpen");
        const PromptRecord* error = LastAsked(PromptRecord::Kind::Error);
        QVERIFY(error != nullptr);
        QCOMPARE(error->text, QStringLiteral("打开预览文档失败！"));
        QCOMPARE(error->caption, QStringLiteral("提示"));
        // The main text stays general; the details carry the file's path and the reason for the
        // refusal.
        QVERIFY2(error->details.contains(junk) &&
                     error->details.contains(QStringLiteral("signature")),
                 qPrintable(error->details));
        // A failed load must not touch the document on show, so the file has to be read completely
        // before anything is replaced.
        QVERIFY(window->Document() == document);

        // A cancelled dialog changes nothing and says nothing.
        const auto before = Prompter::Asked().size();
        Prompter::AddAnswer(PromptAnswer::DialogCancelled());
        Click(*window, "btnOpen");
        // The one extra record is the file dialog itself, which is logged even when cancelled; an
        // error message would make it two.
        QCOMPARE(Prompter::Asked().size(), before + 1);
        QVERIFY(window->Document() == document);
    }

    void theExportMenuOffersTheFormatsOfItsBits_data() {
        QTest::addColumn<std::uint32_t>("bits");
        QTest::addColumn<QStringList>("actions");
        const QStringList all{"actExportBmp", "actExportJpeg", "actExportTiff",
                              "actExportPdf", "actExportHtml", "actExportRtf"};
        // As with the buttons, 0 stands for the full set and not for an empty menu.
        QTest::newRow("0: all six") << 0U << all;
        QTest::newRow("every bit") << 0x3FU << all;
        // 0x9 is 1 + 8, bits 0 and 3, the first and fourth formats in the order of the full list.
        // The lists are compared with their order, so the menu must follow the order of the bits.
        QTest::newRow("BMP and PDF") << 0x9U << QStringList{"actExportBmp", "actExportPdf"};
        QTest::newRow("RTF") << 0x20U << QStringList{"actExportRtf"};
        QTest::newRow("HTML and bits above the six")
            << (0x10U | 0x40U | 0x100U) << QStringList{"actExportHtml"};
    }

    void theExportMenuOffersTheFormatsOfItsBits() {
        QFETCH(std::uint32_t, bits);
        QFETCH(QStringList, actions);
        // The button bits are 0, the default set, so the export button is sure to exist and only
        // the format bits vary.
        TPreviewWindow window(osmir::test::SampleDocument(1, 1), TPreviewOptions{0, bits});
        const QMenu* menu = Child<QToolButton>(window, QStringLiteral("btnExport"))->menu();
        QVERIFY(menu != nullptr);
        QStringList offered;
        for (const QAction* action : menu->actions()) {
            offered << action->objectName();
        }
        QCOMPARE(offered, actions);
    }

    void anExportWritesTheFileChosen() {
        QTemporaryDir folder;
        const auto window = Shown(osmir::test::SampleDocument(2, 1));
        const QMenu* menu = Child<QToolButton>(*window, QStringLiteral("btnExport"))->menu();

        Prompter::AddAnswer(PromptAnswer::Path(folder.filePath(QStringLiteral("表"))));
        // Triggering the action directly avoids opening the popup menu, which would wait for input
        // of its own.
        Child<QAction>(*menu, QStringLiteral("actExportPdf"))->trigger();
        QCOMPARE(LastAsked(PromptRecord::Kind::SaveFile)->text, QStringLiteral("PDF 文件 (*.pdf)"));
        const QByteArray pdf = FileBytes(folder.filePath(QStringLiteral("表.pdf")));
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(PdfPageSizes(pdf).size(), std::size_t{2});

        Prompter::AddAnswer(PromptAnswer::Path(folder.filePath(QStringLiteral("页.bmp"))));
        Child<QAction>(*menu, QStringLiteral("actExportBmp"))->trigger();
        QCOMPARE(LastAsked(PromptRecord::Kind::SaveFile)->text, QStringLiteral("BMP 图片 (*.bmp)"));
        // A picture format holds one page per file, so the chosen name is only a pattern: 页.bmp
        // becomes 页_1.bmp and 页_2.bmp. The PDF above keeps both pages in one file under the name
        // chosen.
        for (const char* name : {"页_1.bmp", "页_2.bmp"}) {
            const QImage page(folder.filePath(QString::fromUtf8(name)));
            QVERIFY2(!page.isNull(), name);
            QCOMPARE(page.size(), QSize(1240, 1754)); // A4 at 150 dpi
        }
        // Has to come before the failing export below, since LastAsked() searches all questions of
        // this test.
        QVERIFY(LastAsked(PromptRecord::Kind::Error) == nullptr);

        // A file that cannot be written is said, with its cause.
        Prompter::AddAnswer(PromptAnswer::Path(folder.filePath(QStringLiteral("无此目录/表.rtf"))));
        Child<QAction>(*menu, QStringLiteral("actExportRtf"))->trigger();
        const PromptRecord* error = LastAsked(PromptRecord::Kind::Error);
        QVERIFY(error != nullptr);
        QCOMPARE(error->text, QStringLiteral("导出失败！"));
        QVERIFY(!error->details.isEmpty());
    }

    void printsTheChosenPagesInThePageSetupsLayout() {
        QTemporaryDir folder;
        const QString output = folder.filePath(QStringLiteral("打印.pdf"));
        const auto window = Shown(osmir::test::SampleDocument(2, 2));
        QPrinter* setUp = nullptr;
        // The dialogs are replaced by functions that change the printer as a user would; returning
        // true stands for accepting. The printer's address is kept to compare the two dialogs
        // later.
        window->SetPageSetupDialog([&](QPrinter& printer) {
            setUp = &printer;
            printer.setPageOrientation(QPageLayout::Landscape);
            return true;
        });
        QPrinter* printed = nullptr;
        window->SetPrintDialog([&](QPrinter& printer) {
            printed = &printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(output);
            printer.setPrintRange(QPrinter::PageRange);
            // Pages 2 and 3 of the document's four, both included and counted from 1.
            printer.setFromTo(2, 3);
            return true;
        });

        Click(*window, "btnPrint");
        std::vector<QSizeF> pages = PdfPageSizes(FileBytes(output));
        QCOMPARE(pages.size(), std::size_t{2});
        QVERIFY(pages[0].height() > pages[0].width()); // the page's own A4, upright
        // A4 is 210 mm wide, and 210 / 25.4 * 72 = 595.3 points; the tolerance leaves room for
        // rounding in the file.
        QVERIFY(std::abs(pages[0].width() - 595.3) < 1.0);

        Click(*window, "btnPageSetup");
        // Both dialogs must be handed the same printer object, since that is how the landscape
        // choice reaches the next print.
        QVERIFY(setUp == printed);
        // Without this, a second print that wrote nothing would go unnoticed, because the file of
        // the first would be read again.
        QFile::remove(output);
        Click(*window, "btnPrint");
        pages = PdfPageSizes(FileBytes(output));
        QCOMPARE(pages.size(), std::size_t{2});
        QVERIFY(pages[0].width() > pages[0].height()); // kept from page setup

        // A cancelled print dialog prints nothing.
        QFile::remove(output);
        window->SetPrintDialog([](QPrinter&) { return false; });
        Click(*window, "btnPrint");
        QVERIFY(!QFile::exists(output));
    }

    void printsTheCurrentPage() {
        QTemporaryDir folder;
        const QString output = folder.filePath(QStringLiteral("当前页.pdf"));
        const auto window = Shown(osmir::test::SampleDocument(3, 1));
        window->SetPrintDialog([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(output);
            printer.setPrintRange(QPrinter::CurrentPage);
            return true;
        });
        // Moves off the first page beforehand, so that a print which ignored the current page and
        // took page 1 would be caught.
        Click(*window, "btnLast");
        Click(*window, "btnPrint");
        // The page count needs no outside tool and is checked before the test may be skipped.
        // Which page was printed can only be told from its text.
        QCOMPARE(PdfPageSizes(FileBytes(output)).size(), std::size_t{1});
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QSKIP("poppler-utils (pdftotext) are not installed");
        }
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-enc"), QStringLiteral("UTF-8"), output, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        // Each sample page names itself in its heading, so the text shows which page came out.
        QVERIFY2(printed.contains(QStringLiteral("第3页")) &&
                     !printed.contains(QStringLiteral("第1页")),
                 qPrintable(printed));
    }

    void runPagePreviewShowsTheWindowModallyUntilItIsClosed() {
        QString caption;
        int pages = 0;
        // RunPagePreview() does not return until the window is closed, so the checks on the open
        // window run from inside its modal loop. Title and page count are copied out, because the
        // window is not available once the call is over.
        const auto visit = osmir::test::WhileModal<TPreviewWindow>(
            [&](TPreviewWindow& window) {
                caption = window.windowTitle();
                pages = window.PageCount();
                // Ends the modal loop; without it RunPagePreview() would go on waiting.
                window.reject();
            },
            [] { RunPagePreview(osmir::test::SampleDocument(2, 1), {}, nullptr); });
        QVERIFY(visit.opened);
        QVERIFY(!visit.leftOpen);
        QCOMPARE(caption, QStringLiteral("打印预览"));
        QCOMPARE(pages, 2);
    }
};

// Supplies main() with an application object and runs the slots above. The .moc include after it
// is needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(PreviewWindowTest)
#include "previewwindow_test.moc"
