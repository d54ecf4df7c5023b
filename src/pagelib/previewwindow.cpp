// The preview window over prepared pages.
#include "pagelib/previewwindow.h"

#include "pagelib/pagepainter.h"
#include "pagelib/pagewidget.h"
#include "pagelib/prepareddocumentfile.h"

#include "base/errorchain.h"
#include "base/ui/prompter.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageRanges>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <utility>

namespace osmir::pagelib {

namespace {

// The enumerator's value is the bit's position, so TPreviewButton values must stay below 32 and
// cannot be renumbered without changing what a caller's stored mask means.
constexpr std::uint32_t Bit(TPreviewButton button) {
    return 1U << static_cast<unsigned>(button);
}

// Every button that means something here; the designer's tools and editor do not.
constexpr std::uint32_t kDefaultButtons =
    Bit(TPreviewButton::Print) | Bit(TPreviewButton::Open) | Bit(TPreviewButton::Save) |
    Bit(TPreviewButton::Export) | Bit(TPreviewButton::Zoom) | Bit(TPreviewButton::Find) |
    Bit(TPreviewButton::Outline) | Bit(TPreviewButton::PageSetup) | Bit(TPreviewButton::Navigator);
constexpr std::uint32_t kMeaningfulButtons = kDefaultButtons;

// Bit n of an export mask stands for the TExportFormat whose value is n, so (1 << 6) - 1 = 63 sets
// the low six bits. The count also sizes the table in ChoiceOf; a new format needs both changed
// together.
constexpr int kExportBitCount = 6;
constexpr std::uint32_t kAllExports = (1U << kExportBitCount) - 1U;

// Space around and between the pages, in widget pixels.
constexpr int kPageGap = 12;
// Limits of zoom_ itself: SetZoom clamps to them, and so does ApplyZoom for a fitted zoom, so a
// tiny window or a huge typed percentage still gives a drawable scale.
constexpr qreal kMinZoom = 0.1;
constexpr qreal kMaxZoom = 8.0;
// Must stay in ascending order: ZoomIn takes the first larger step from the front and ZoomOut the
// first smaller one from the back. The zoom box lists the same values.
constexpr std::array kZoomSteps{0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
// Pages whose drawing the window keeps: a screenful and the neighbours, at most.
constexpr std::size_t kCachedPages = 8;

const QString kCaption = QStringLiteral("打印预览");
// This text and the next serve as list entries of the zoom box, as captions of the fit buttons and
// as the words ZoomBoxChosen compares with, so the two must differ from each other and must not
// read as a number.
const QString kFitWidthText = QStringLiteral("页宽");
const QString kWholePageText = QStringLiteral("整页");

// What the menu and the save dialog need for one export format. The object name is a plain
// literal, turned into a QString when the action is made.
struct TExportChoice {
    TExportFormat format;
    const char* objectName;
    QString caption;
    QString filter;
    QString extension;
};

// Looks the format up by value, so the rows may stand in any order, but each format OfferedExports
// can return needs its row or building the menu throws. The table is static, so the returned
// reference stays valid after the call.
const TExportChoice& ChoiceOf(TExportFormat format) {
    static const std::array<TExportChoice, kExportBitCount> choices{{
        {TExportFormat::Bmp, "actExportBmp", QStringLiteral("BMP 图片"),
         QStringLiteral("BMP 图片 (*.bmp)"), QStringLiteral(".bmp")},
        {TExportFormat::Jpeg, "actExportJpeg", QStringLiteral("JPEG 图片"),
         QStringLiteral("JPEG 图片 (*.jpg *.jpeg)"), QStringLiteral(".jpg")},
        {TExportFormat::Tiff, "actExportTiff", QStringLiteral("TIFF 图片"),
         QStringLiteral("TIFF 图片 (*.tif *.tiff)"), QStringLiteral(".tif")},
        {TExportFormat::Pdf, "actExportPdf", QStringLiteral("PDF 文件"),
         QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral(".pdf")},
        {TExportFormat::Html, "actExportHtml", QStringLiteral("HTML 网页"),
         QStringLiteral("HTML 网页 (*.html *.htm)"), QStringLiteral(".html")},
        {TExportFormat::Rtf, "actExportRtf", QStringLiteral("RTF 文档"),
         QStringLiteral("RTF 文档 (*.rtf)"), QStringLiteral(".rtf")},
    }};
    const auto* const found =
        std::find_if(choices.begin(), choices.end(),
                     [format](const auto& choice) { return choice.format == format; });
    if (found == choices.end()) {
        throw std::invalid_argument("the preview offers no such export format");
    }
    return *found;
}

QString ZoomText(qreal zoom) {
    return QStringLiteral("%1%").arg(std::lround(zoom * 100.0));
}

QString ErrorDetails(const std::exception& error) {
    return QString::fromStdString(DescribeError(error));
}

} // namespace

// Zero means the caller made no choice and gets the defaults. A nonzero mask is taken literally,
// without the bits that mean nothing here, so it may leave no optional button at all; the close
// button is added regardless.
std::uint32_t ShownButtons(std::uint32_t bits) {
    return bits == 0 ? kDefaultButtons : bits & kMeaningfulButtons;
}

bool Shows(std::uint32_t shownButtons, TPreviewButton button) {
    return (shownButtons & Bit(button)) != 0;
}

// Returns the formats in ascending order of their values, which becomes the order of the menu. A
// mask of 9 (bits 0 and 3) gives the formats with values 0 and 3. A mask with none of the six bits
// set, zero included, gives all six, so the export menu is never empty.
std::vector<TExportFormat> OfferedExports(std::uint32_t bits) {
    const std::uint32_t offered = (bits & kAllExports) == 0 ? kAllExports : bits & kAllExports;
    std::vector<TExportFormat> formats;
    for (int bit = 0; bit < kExportBitCount; ++bit) {
        if ((offered & (1U << static_cast<unsigned>(bit))) != 0) {
            formats.push_back(static_cast<TExportFormat>(bit));
        }
    }
    return formats;
}

// The order of building matters. The find bar and the outline must exist before BuildToolBar,
// whose buttons connect to them, and the toolbar before SetDocument, which sets the page box, the
// outline button and the zoom box. The optional widgets stay null when their button is not shown,
// so later code tests them or runs only under the same button bit.
TPreviewWindow::TPreviewWindow(TPreparedDocument document, const TPreviewOptions& options,
                               QWidget* parent)
    : QDialog(parent), buttons_(ShownButtons(options.buttons)), cache_(kCachedPages),
      printDialog_([this](QPrinter& printer) { return RunPrintDialog(printer); }),
      pageSetupDialog_([this](QPrinter& printer) {
          QPageSetupDialog dialog(&printer, this);
          return dialog.exec() == QDialog::Accepted;
      }),
      toolBar_(new QToolBar(this)) {
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(kCaption);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(1000, 760);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolBar_->setObjectName(QStringLiteral("tbPreview"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(toolBar_);

    if (Shows(buttons_, TPreviewButton::Find)) {
        layout->addWidget(BuildFindBar());
    }

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splPreview"));
    if (Shows(buttons_, TPreviewButton::Outline)) {
        outline_ = new QTreeWidget(splitter);
        outline_->setObjectName(QStringLiteral("tvOutline"));
        outline_->setHeaderHidden(true);
        outline_->setColumnCount(1);
        // Click and activation are both connected so that mouse and keyboard work alike. Where a
        // single click also activates an item, GoToPage runs twice for the same page, which
        // changes nothing.
        connect(outline_, &QTreeWidget::itemClicked, this,
                [this](QTreeWidgetItem* item) { GoToPage(item->data(0, Qt::UserRole).toInt()); });
        connect(outline_, &QTreeWidget::itemActivated, this,
                [this](QTreeWidgetItem* item) { GoToPage(item->data(0, Qt::UserRole).toInt()); });
    }
    scroll_ = new QScrollArea(splitter);
    scroll_->setObjectName(QStringLiteral("scrPages"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A vertical bar that came and went would change the viewport's width, and with it the zoom
    // that FitWidth computes from that width.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setFocusPolicy(Qt::StrongFocus);
    // The scroll area is watched for the navigation keys, its viewport for the wheel and for
    // resizing; Qt delivers these events to different objects, so both filters are needed.
    scroll_->installEventFilter(this);
    scroll_->viewport()->installEventFilter(this);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { OnScrolled(); });
    splitter->setStretchFactor(splitter->indexOf(scroll_), 1);
    if (outline_ != nullptr) {
        splitter->setSizes({200, 800});
    }
    layout->addWidget(splitter, 1);

    BuildToolBar(options);
    SetDocument(std::move(document));
    // With the focus on the pages the navigation keys work from the start, instead of going to the
    // zoom box or the page box.
    scroll_->setFocus();
}

TPreviewWindow::~TPreviewWindow() {
    // The children outlive this object's members: what they signal while they are taken down
    // (the zoom box losing its focus confirms its text) must not reach the window any more.
    scroll_->removeEventFilter(this);
    scroll_->viewport()->removeEventFilter(this);
    if (findEdit_ != nullptr) {
        findEdit_->removeEventFilter(this);
    }
    // findChildren searches the whole tree, so it also reaches the scroll bar and the line edit
    // inside the zoom box. Only connections that end in this window are cut; those between two
    // children, such as the outline button and the tree, remain.
    for (QObject* child : findChildren<QObject*>()) {
        QObject::disconnect(child, nullptr, this, nullptr);
    }
}

// Makes a toolbar button owned by toolBar_. An empty `action` leaves the click unconnected, for
// buttons whose caller wires a menu or the toggled signal instead. The returned pointer is for
// further setup and need not be kept.
QToolButton* TPreviewWindow::AddButton(const char* name, const QString& caption, const QString& tip,
                                       const std::function<void()>& action) {
    auto* button = new QToolButton(toolBar_);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(tip);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Clicking a button must not take the focus from the pages, or the navigation keys would stop
    // reaching the scroll area's filter.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    if (action) {
        connect(button, &QToolButton::clicked, this, action);
    }
    toolBar_->addWidget(button);
    return button;
}

void TPreviewWindow::BuildToolBar(const TPreviewOptions& options) {
    QStyle* const look = style();
    if (Shows(buttons_, TPreviewButton::Print)) {
        AddButton("btnPrint", QStringLiteral("打印"), QStringLiteral("打印 (Ctrl+P)"),
                  [this] { Print(); });
        auto* shortcut = new QShortcut(QKeySequence::Print, this);
        connect(shortcut, &QShortcut::activated, this, [this] { Print(); });
    }
    if (Shows(buttons_, TPreviewButton::PageSetup)) {
        AddButton("btnPageSetup", QStringLiteral("页面设置"),
                  QStringLiteral("页面设置：纸张、方向和页边距"), [this] { PageSetup(); });
    }
    if (Shows(buttons_, TPreviewButton::Open)) {
        AddButton("btnOpen", QStringLiteral("打开"), QStringLiteral("打开预览文档"), [this] {
            OpenDocument();
        })->setIcon(look->standardIcon(QStyle::SP_DialogOpenButton));
    }
    if (Shows(buttons_, TPreviewButton::Save)) {
        AddButton("btnSave", QStringLiteral("保存"), QStringLiteral("保存为预览文档"), [this] {
            SaveDocument();
        })->setIcon(look->standardIcon(QStyle::SP_DialogSaveButton));
    }
    if (Shows(buttons_, TPreviewButton::Export)) {
        QToolButton* exportButton =
            AddButton("btnExport", QStringLiteral("导出"), QStringLiteral("导出为文件"), {});
        BuildExportMenu(exportButton, options.exports);
    }
    if (Shows(buttons_, TPreviewButton::Zoom)) {
        toolBar_->addSeparator();
        BuildZoomBox();
    }
    if (Shows(buttons_, TPreviewButton::Find)) {
        toolBar_->addSeparator();
        findButton_ =
            AddButton("btnFind", QStringLiteral("查找"), QStringLiteral("查找 (Ctrl+F)"), {});
        findButton_->setCheckable(true);
        // The button's checked state is the one switch of the find bar: Ctrl+F and Escape change
        // the state and leave showing, hiding, focus and clearing to this handler. findBar_ and
        // findEdit_ are not null here because the constructor built them under the same Find bit.
        connect(findButton_, &QToolButton::toggled, this, [this](bool on) {
            findBar_->setVisible(on);
            if (on) {
                findEdit_->setFocus();
                findEdit_->selectAll();
            } else {
                ClearFound();
                scroll_->setFocus();
            }
        });
        auto* shortcut = new QShortcut(QKeySequence::Find, this);
        connect(shortcut, &QShortcut::activated, this, [this] { ShowFindBar(); });
    }
    if (Shows(buttons_, TPreviewButton::Outline)) {
        outlineButton_ =
            AddButton("btnOutline", QStringLiteral("大纲"), QStringLiteral("显示或隐藏大纲"), {});
        outlineButton_->setCheckable(true);
        // outline_ is created in the constructor under the same Outline bit, so it is there to
        // connect to. FillOutline sets the starting state of both the button and the tree.
        connect(outlineButton_, &QToolButton::toggled, outline_, &QWidget::setVisible);
    }
    if (Shows(buttons_, TPreviewButton::Navigator)) {
        toolBar_->addSeparator();
        BuildNavigator();
    }
    toolBar_->addSeparator();
    AddButton("btnClose", QStringLiteral("关闭"), QStringLiteral("关闭预览 (Esc)"), [this] {
        reject();
    })->setIcon(look->standardIcon(QStyle::SP_DialogCloseButton));
}

void TPreviewWindow::BuildExportMenu(QToolButton* button, std::uint32_t exportBits) {
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("mnuExport"));
    for (const TExportFormat format : OfferedExports(exportBits)) {
        const TExportChoice& choice = ChoiceOf(format);
        QAction* action = menu->addAction(choice.caption);
        action->setObjectName(QString::fromLatin1(choice.objectName));
        // The format is captured by value because the action fires long after the loop has ended.
        connect(action, &QAction::triggered, this, [this, format] { ExportAs(format); });
    }
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
}

void TPreviewWindow::BuildZoomBox() {
    AddButton("btnZoomOut", QStringLiteral("缩小"), QStringLiteral("缩小 (Ctrl+-)"),
              [this] { ZoomOut(); });
    zoomBox_ = new QComboBox(toolBar_);
    zoomBox_->setObjectName(QStringLiteral("cbZoom"));
    zoomBox_->setToolTip(QStringLiteral("显示比例"));
    zoomBox_->setEditable(true);
    zoomBox_->setInsertPolicy(QComboBox::NoInsert);
    zoomBox_->setMinimumContentsLength(6);
    for (const qreal step : kZoomSteps) {
        zoomBox_->addItem(ZoomText(step));
    }
    zoomBox_->addItem(kFitWidthText);
    zoomBox_->addItem(kWholePageText);
    // A zoom picked from the list, or typed and confirmed with Enter (the box inserts nothing,
    // so Enter does not activate an item).
    connect(zoomBox_, &QComboBox::textActivated, this,
            [this](const QString& text) { ZoomBoxChosen(text); });
    // A confirmed text may also come from the list; ZoomBoxChosen gives the same result when it is
    // called twice with the same text.
    connect(zoomBox_->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { ZoomBoxChosen(zoomBox_->lineEdit()->text()); });
    toolBar_->addWidget(zoomBox_);
    AddButton("btnZoomIn", QStringLiteral("放大"), QStringLiteral("放大 (Ctrl++)"),
              [this] { ZoomIn(); });
    AddButton("btnFitWidth", kFitWidthText, QStringLiteral("页宽：页面的宽度占满窗口"),
              [this] { FitWidth(); });
    AddButton("btnWholePage", kWholePageText, QStringLiteral("整页：整个页面显示在窗口中"),
              [this] { WholePage(); });
    auto* zoomIn = new QShortcut(QKeySequence::ZoomIn, this);
    connect(zoomIn, &QShortcut::activated, this, [this] { ZoomIn(); });
    auto* zoomOut = new QShortcut(QKeySequence::ZoomOut, this);
    connect(zoomOut, &QShortcut::activated, this, [this] { ZoomOut(); });
}

void TPreviewWindow::BuildNavigator() {
    QStyle* const look = style();
    AddButton("btnFirst", QStringLiteral("首页"), QStringLiteral("首页 (Home)"), [this] {
        FirstPage();
    })->setIcon(look->standardIcon(QStyle::SP_MediaSkipBackward));
    AddButton("btnPrior", QStringLiteral("上一页"), QStringLiteral("上一页 (PageUp)"), [this] {
        PriorPage();
    })->setIcon(look->standardIcon(QStyle::SP_MediaSeekBackward));
    pageBox_ = new QSpinBox(toolBar_);
    pageBox_->setObjectName(QStringLiteral("edtPage"));
    pageBox_->setToolTip(QStringLiteral("页码"));
    // Without this the box would report each digit: typing 12 would jump to page 1 on the way to
    // page 12. Now the value is reported once, on Enter, on leaving the box or on a step.
    pageBox_->setKeyboardTracking(false);
    pageBox_->setAlignment(Qt::AlignRight);
    // The box counts pages from 1 and currentPage_ from 0. The test skips a jump to the page
    // already current, which would pull a half-scrolled view back to the top of that page.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int number) {
        if (number - 1 != currentPage_) {
            GoToPage(number - 1);
        }
    });
    toolBar_->addWidget(pageBox_);
    AddButton("btnNext", QStringLiteral("下一页"), QStringLiteral("下一页 (PageDown)"), [this] {
        NextPage();
    })->setIcon(look->standardIcon(QStyle::SP_MediaSeekForward));
    AddButton("btnLast", QStringLiteral("末页"), QStringLiteral("末页 (End)"), [this] {
        LastPage();
    })->setIcon(look->standardIcon(QStyle::SP_MediaSkipForward));
}

QWidget* TPreviewWindow::BuildFindBar() {
    findBar_ = new QWidget(this);
    findBar_->setObjectName(QStringLiteral("pnlFind"));
    auto* row = new QHBoxLayout(findBar_);
    row->setContentsMargins(6, 3, 6, 3);
    auto* label = new QLabel(QStringLiteral("查找："), findBar_);
    label->setObjectName(QStringLiteral("lblFind"));
    findEdit_ = new QLineEdit(findBar_);
    findEdit_->setObjectName(QStringLiteral("edtFind"));
    findEdit_->setToolTip(QStringLiteral("要查找的文字"));
    findEdit_->setClearButtonEnabled(true);
    findEdit_->installEventFilter(this); // Escape there closes the bar, not the window
    label->setBuddy(findEdit_);
    connect(findEdit_, &QLineEdit::returnPressed, this, [this] { FindNext(); });
    // Changed text makes the old matches, highlight and status stale, so they go at once; the
    // search itself waits for Enter or one of the two buttons.
    connect(findEdit_, &QLineEdit::textChanged, this, [this] { ClearFound(); });
    auto* next = new QToolButton(findBar_);
    next->setObjectName(QStringLiteral("btnFindNext"));
    next->setText(QStringLiteral("下一处"));
    next->setToolTip(QStringLiteral("查找下一处 (Enter)"));
    connect(next, &QToolButton::clicked, this, [this] { FindNext(); });
    auto* prior = new QToolButton(findBar_);
    prior->setObjectName(QStringLiteral("btnFindPrior"));
    prior->setText(QStringLiteral("上一处"));
    prior->setToolTip(QStringLiteral("查找上一处"));
    connect(prior, &QToolButton::clicked, this, [this] { FindPrior(); });
    findStatus_ = new QLabel(findBar_);
    findStatus_->setObjectName(QStringLiteral("lblFindResult"));
    row->addWidget(label);
    row->addWidget(findEdit_, 1);
    row->addWidget(next);
    row->addWidget(prior);
    row->addWidget(findStatus_, 1);
    // Hidden explicitly, since otherwise showing the window would show the bar with it while the
    // find button is still unchecked.
    findBar_->hide();
    return findBar_;
}

// Replaces the document and rebuilds all that depends on it. ClearFound must run first, while
// highlightedPage_ still refers to the old widgets, and the drawing cache is emptied because page
// numbers now mean other pages. An empty document is allowed: it gives an empty panel and a page
// box showing 0.
void TPreviewWindow::SetDocument(TPreparedDocument document) {
    // Swapping the panel and changing the scroll range move the scroll bar; with this set
    // OnScrolled ignores that. The calls below set the flag as well, and each restores the value
    // it found, so it stays set until this method ends.
    const QScopedValueRollback ownScrolling(scrolling_, true);
    ClearFound();
    document_ = std::move(document);
    cache_.Clear();
    for (TPageWidget* widget : pageWidgets_) {
        // A deleted widget removes itself from its parent, so the old panel does not delete it
        // again when setWidget takes that panel down.
        delete widget;
    }
    pageWidgets_.clear();

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlPages"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(kPageGap, kPageGap, kPageGap, kPageGap);
    column->setSpacing(kPageGap);
    // Keeps the panel at the size its pages ask for, so it grows and shrinks with the zoom and the
    // scroll area scrolls it rather than squeezing the pages.
    column->setSizeConstraint(QLayout::SetFixedSize);
    for (int index = 0; index < PageCount(); ++index) {
        auto* widget =
            new TPageWidget(index, document_.pages[static_cast<std::size_t>(index)], cache_, panel);
        column->addWidget(widget, 0, Qt::AlignHCenter);
        pageWidgets_.push_back(widget);
    }
    scroll_->setWidget(panel); // deletes the panel before it
    pagesPanel_ = panel;

    if (pageBox_ != nullptr) {
        const QSignalBlocker quiet(pageBox_);
        // With 5 pages the range is 1 to 5 and the value 1; with none it is 0 to 0, since a
        // minimum of 1 would exceed the maximum. The blocker keeps valueChanged from calling
        // GoToPage before the new document is fully laid out.
        pageBox_->setRange(std::min(1, PageCount()), PageCount());
        pageBox_->setSuffix(QStringLiteral(" / %1").arg(PageCount()));
        pageBox_->setValue(std::min(1, PageCount()));
    }
    FillOutline();
    // Reset before ApplyZoom, which takes the paper size for WholePage from this index and scrolls
    // to it; an index left from a longer document could lie past the end of the new one.
    currentPage_ = 0;
    ApplyZoom();
    ScrollToPage(0);
}

// One top item for each outline entry, with its pages below it when it has more than one. An entry
// ends where the next begins, the last at the end of the document. With 6 pages and entries
// starting at 0, 1 and 4, the first has no children, the second lists pages 2 to 4 and the third
// pages 5 and 6. Each item carries its zero-based page in UserRole, which the click handlers read.
void TPreviewWindow::FillOutline() {
    if (outline_ == nullptr) {
        return;
    }
    outline_->clear();
    const auto& entries = document_.outline;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const int first = entries[index].firstPage;
        const int end = index + 1 < entries.size() ? entries[index + 1].firstPage : PageCount();
        auto* set = new QTreeWidgetItem(outline_, QStringList{entries[index].title});
        set->setData(0, Qt::UserRole, first);
        if (end - first > 1) {
            for (int page = first; page < end; ++page) {
                auto* child =
                    new QTreeWidgetItem(set, QStringList{QStringLiteral("第 %1 页").arg(page + 1)});
                child->setData(0, Qt::UserRole, page);
            }
        }
    }
    const bool any = !entries.empty();
    outline_->setVisible(any);
    if (outlineButton_ != nullptr) {
        // The tree's visibility is already set above; the blocker keeps the button from setting it
        // again through toggled. An empty outline hides the tree and leaves the button unchecked.
        const QSignalBlocker quiet(outlineButton_);
        outlineButton_->setChecked(any);
    }
}

// Screen pixels for a millimetre of paper: at 96 dpi and zoom 1.0 this is 96 / 25.4 = 3.78, so
// paper 210 mm wide takes about 794 pixels.
qreal TPreviewWindow::PixelsPerMm() const {
    return zoom_ * logicalDpiX() / 25.4;
}

// The one place where a zoom takes effect. It works out the factor for the fit modes, scales the
// page widgets, updates the box, lays the panel out and returns to the current page. Callers set
// zoomMode_, and zoom_ for a plain factor, beforehand; calling it again without a change does no
// harm.
void TPreviewWindow::ApplyZoom() {
    const QScopedValueRollback ownScrolling(scrolling_, true);
    if (zoomMode_ != TZoomMode::Factor && !document_.pages.empty()) {
        // The gap on both sides is taken off first, so that a fitted page and its margins fit
        // without a horizontal scroll bar. A viewport 848 pixels wide leaves 824.
        const QSize room = scroll_->viewport()->size() - QSize(2 * kPageGap, 2 * kPageGap);
        const qreal mmToPixels = logicalDpiX() / 25.4;
        // FitWidth measures the widest paper in the document, so one zoom suits all pages. At 96
        // dpi with 824 pixels of room, 210 mm of paper gives 824 / 793.7 = 1.04.
        if (zoomMode_ == TZoomMode::FitWidth) {
            qreal widest = 0.0;
            for (const TPreparedPage& page : document_.pages) {
                widest = std::max(widest, page.paperSize.width());
            }
            zoom_ = room.width() / (widest * mmToPixels);
        } else {
            // WholePage measures the current page alone and takes the tighter direction. With room
            // for 824 by 600 pixels, paper of 210 by 297 mm allows 1.04 across and 600 / 1122.5 =
            // 0.53 down, so the zoom is 0.53.
            const QSizeF paper =
                document_.pages[static_cast<std::size_t>(std::max(currentPage_, 0))].paperSize;
            zoom_ = std::min(room.width() / (paper.width() * mmToPixels),
                             room.height() / (paper.height() * mmToPixels));
        }
        zoom_ = std::clamp(zoom_, kMinZoom, kMaxZoom);
    }
    const qreal pixelsPerMm = PixelsPerMm();
    for (TPageWidget* widget : pageWidgets_) {
        widget->SetScale(pixelsPerMm);
    }
    if (zoomBox_ != nullptr) {
        // setEditText does not emit textActivated or returnPressed, so writing the box here does
        // not lead back into ZoomBoxChosen.
        switch (zoomMode_) {
        case TZoomMode::Factor:
            zoomBox_->setEditText(ZoomText(zoom_));
            break;
        case TZoomMode::FitWidth:
            zoomBox_->setEditText(kFitWidthText);
            break;
        case TZoomMode::WholePage:
            zoomBox_->setEditText(kWholePageText);
            break;
        }
    }
    if (pagesPanel_ != nullptr) {
        // Layouts normally settle later, from the event loop. ScrollToPage below reads the
        // widgets' y() and needs the new scroll range, so the layout and the panel's size are
        // brought up to date now.
        pagesPanel_->layout()->activate();
        pagesPanel_->adjustSize();
    }
    ScrollToPage(currentPage_);
}

// Setting a factor ends a fit mode, so later resizing of the window no longer changes the zoom.
void TPreviewWindow::SetZoom(qreal zoom) {
    zoomMode_ = TZoomMode::Factor;
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    ApplyZoom();
}

// The 0.1 percent margin keeps a zoom that is a step, give or take rounding, from finding itself.
// From 1.0 the next is 1.25, and a fitted 1.04 also goes to 1.25. Above the last step it
// multiplies: 4.0, 5.0, 6.25, 7.81, then SetZoom holds it at 8.0.
void TPreviewWindow::ZoomIn() {
    const auto* const larger = std::find_if(kZoomSteps.begin(), kZoomSteps.end(),
                                            [this](qreal step) { return step > zoom_ * 1.001; });
    SetZoom(larger != kZoomSteps.end() ? *larger : zoom_ * 1.25);
}

// The mirror of ZoomIn, searching from the largest step down. Below 0.25 it divides: 0.2, 0.16 and
// so on, until SetZoom holds it at 0.1.
void TPreviewWindow::ZoomOut() {
    const auto smaller = std::find_if(kZoomSteps.rbegin(), kZoomSteps.rend(),
                                      [this](qreal step) { return step < zoom_ * 0.999; });
    SetZoom(smaller != kZoomSteps.rend() ? *smaller : zoom_ / 1.25);
}

void TPreviewWindow::FitWidth() {
    zoomMode_ = TZoomMode::FitWidth;
    ApplyZoom();
}

void TPreviewWindow::WholePage() {
    zoomMode_ = TZoomMode::WholePage;
    ApplyZoom();
}

// Accepts the two fit words or a percentage with or without its sign: "125 %" and "125" both give
// 1.25. Zero, negative numbers and other text change nothing, and out-of-range percentages are
// clamped by SetZoom.
void TPreviewWindow::ZoomBoxChosen(const QString& text) {
    const QString chosen = text.trimmed();
    if (chosen == kFitWidthText) {
        FitWidth();
        return;
    }
    if (chosen == kWholePageText) {
        WholePage();
        return;
    }
    QString digits = chosen;
    digits.remove(QLatin1Char('%'));
    bool number = false;
    const double percent = digits.trimmed().toDouble(&number);
    if (number && percent > 0.0) {
        SetZoom(percent / 100.0);
    } else {
        ApplyZoom(); // puts the zoom in force back into the box
    }
}

// Takes a zero-based index and clamps it, so one step past either end stays on the first or last
// page. An empty document is left out before the clamp, whose upper bound would be -1.
void TPreviewWindow::GoToPage(int index) {
    if (document_.pages.empty()) {
        return;
    }
    SetCurrentPage(std::clamp(index, 0, PageCount() - 1));
    if (zoomMode_ == TZoomMode::WholePage) {
        ApplyZoom(); // pages of another paper size fit the window too
    } else {
        ScrollToPage(currentPage_);
    }
}

// Puts the page at the top of the view with the gap above it showing: the first page lies at y =
// 12, which gives scroll position 0.
void TPreviewWindow::ScrollToPage(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= pageWidgets_.size()) {
        return;
    }
    const QScopedValueRollback ownScrolling(scrolling_, true);
    scroll_->verticalScrollBar()->setValue(pageWidgets_[static_cast<std::size_t>(index)]->y() -
                                           kPageGap);
}

void TPreviewWindow::OnScrolled() {
    if (scrolling_ || pageWidgets_.empty()) {
        return;
    }
    // The page under the upper third of the view is the one being read.
    const int reading = scroll_->verticalScrollBar()->value() + scroll_->viewport()->height() / 3;
    int page = 0;
    // The widgets lie in page order from top to bottom, so the last one starting at or above the
    // reading line wins, and in a gap the page above it counts. With pages at y = 12 and 1146 and
    // a view 600 high, position 900 reads at 1100, the first page, and position 946 reads at 1146,
    // the second.
    for (const TPageWidget* widget : pageWidgets_) {
        if (widget->y() <= reading) {
            page = widget->Index();
        }
    }
    SetCurrentPage(page);
}

// Records the page and shows it in the box without scrolling or zooming, so OnScrolled can call it
// while the user drags the bar. The blocked signal keeps the box from answering with a jump to the
// page's top.
void TPreviewWindow::SetCurrentPage(int index) {
    currentPage_ = index;
    if (pageBox_ != nullptr) {
        const QSignalBlocker quiet(pageBox_);
        pageBox_->setValue(index + 1);
    }
}

void TPreviewWindow::ShowFindBar() {
    if (findButton_ == nullptr) {
        return;
    }
    // An open bar would not emit toggled again, so the focus is set here; otherwise checking the
    // button opens the bar and its handler sets the focus.
    if (findButton_->isChecked()) {
        findEdit_->setFocus();
        findEdit_->selectAll();
    } else {
        findButton_->setChecked(true);
    }
}

// Forgets the matches, the position among them and the text searched for, so the next search runs
// anew and starts from the page being read. It also works before there are any pages and when the
// window has no find bar.
void TPreviewWindow::ClearFound() {
    found_.clear();
    foundIndex_.reset();
    foundNeedle_.clear();
    if (highlightedPage_ >= 0 && static_cast<std::size_t>(highlightedPage_) < pageWidgets_.size()) {
        pageWidgets_[static_cast<std::size_t>(highlightedPage_)]->SetHighlight({});
    }
    highlightedPage_ = -1;
    if (findStatus_ != nullptr) {
        findStatus_->clear();
    }
}

// Runs the search only when the text differs from the last one searched, then steps through the
// kept matches, around the end in either direction. A text without matches is remembered too, so
// pressing Enter again just repeats the message.
void TPreviewWindow::Find(bool forward) {
    if (findEdit_ == nullptr) {
        return;
    }
    const QString needle = findEdit_->text();
    if (needle.isEmpty()) {
        ClearFound();
        return;
    }
    if (needle != foundNeedle_) {
        ClearFound();
        foundNeedle_ = needle;
        found_ = FindText(document_, needle);
    }
    if (found_.empty()) {
        findStatus_->setText(QStringLiteral("未找到“%1”").arg(needle));
        return;
    }
    std::size_t next = 0;
    if (foundIndex_) {
        // With 3 matches, forward from 2 gives (2 + 1) % 3 = 0 and back from 0 gives (0 + 3 - 1) %
        // 3 = 2. Adding the size first keeps the unsigned index from going below zero.
        next = forward ? (*foundIndex_ + 1) % found_.size()
                       : (*foundIndex_ + found_.size() - 1) % found_.size();
    } else {
        // The first search starts at the page being read.
        const auto onward = std::find_if(found_.begin(), found_.end(), [this](const auto& place) {
            return place.page >= currentPage_;
        });
        // Relies on the matches being in page order. With matches on pages 0, 0, 3 and 5 and page
        // 2 current, `onward` is match 2: forward starts there, backward at match 1. If no match
        // lies ahead, forward wraps to the first; if none lies behind, backward wraps to the last.
        if (forward) {
            next = onward != found_.end() ? static_cast<std::size_t>(onward - found_.begin()) : 0;
        } else {
            next = onward != found_.begin() ? static_cast<std::size_t>(onward - found_.begin()) - 1
                                            : found_.size() - 1;
        }
    }
    ShowFound(next);
}

// Needs an index within found_ and matches that belong to the document on show, as SetDocument
// ensures by clearing them. At most one page is highlighted, so the previous one is cleared when
// the match is on another page.
void TPreviewWindow::ShowFound(std::size_t index) {
    foundIndex_ = index;
    const TFoundText& place = found_[index];
    if (highlightedPage_ >= 0 && highlightedPage_ != place.page) {
        pageWidgets_[static_cast<std::size_t>(highlightedPage_)]->SetHighlight({});
    }
    TPageWidget* widget = pageWidgets_[static_cast<std::size_t>(place.page)];
    std::vector<QRectF> areas = FoundAreas(document_, place);
    highlightedPage_ = place.page;
    // Must come before the position is worked out: in WholePage mode it may change the scale, and
    // ToWidget would then have given a point for the old one.
    GoToPage(place.page);
    if (!areas.empty()) {
        const QPointF centre = widget->ToWidget(areas.front().center());
        const QScopedValueRollback ownScrolling(scrolling_, true);
        const QPoint inPanel = widget->mapTo(pagesPanel_, centre.toPoint());
        // Brings the middle of the match's first area into view with a third of the view's height
        // around it. The scrolling flag keeps the match's page current even if the reading line
        // lands on a neighbour.
        scroll_->ensureVisible(inPanel.x(), inPanel.y(), 60, scroll_->viewport()->height() / 3);
    }
    widget->SetHighlight(std::move(areas));
    findStatus_->setText(QStringLiteral("第 %1 页，第 %2 处，共 %3 处")
                             .arg(place.page + 1)
                             .arg(index + 1)
                             .arg(found_.size()));
}

// Created on first use and then kept, so that what is chosen in the page setup is still in force
// when Print asks for the printer.
QPrinter& TPreviewWindow::Printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!document_.pages.empty()) {
            printer_->setPageLayout(PageLayoutOf(document_.pages.front()));
        }
        printer_->setDocName(document_.outline.empty() ? kCaption
                                                       : document_.outline.front().title);
    }
    return *printer_;
}

bool TPreviewWindow::RunPrintDialog(QPrinter& printer) {
    QPrintDialog dialog(&printer, this);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCurrentPage | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintShowPageSize);
    // The dialog counts pages from 1; the lower bound of 1 keeps the range valid for an empty
    // document.
    dialog.setMinMax(1, std::max(1, PageCount()));
    return dialog.exec() == QDialog::Accepted;
}

// Turns the dialog's choice into zero-based page indexes in ascending order. For pages 2-3 of 5
// the result is 1 and 2; numbers past the end select nothing, and a page range left empty means
// the whole document.
std::vector<int> TPreviewWindow::PagesToPrint(const QPrinter& printer) const {
    std::vector<int> pages;
    switch (printer.printRange()) {
    case QPrinter::CurrentPage:
        pages.push_back(currentPage_);
        return pages;
    case QPrinter::PageRange: {
        const QPageRanges ranges = printer.pageRanges();
        for (int page = 0; page < PageCount(); ++page) {
            if (ranges.isEmpty() || ranges.contains(page + 1)) {
                pages.push_back(page);
            }
        }
        return pages;
    }
    // RunPrintDialog does not offer printing a selection, so that value is treated like all pages.
    case QPrinter::AllPages:
    case QPrinter::Selection:
        break;
    }
    for (int page = 0; page < PageCount(); ++page) {
        pages.push_back(page);
    }
    return pages;
}

void TPreviewWindow::Print() {
    if (document_.pages.empty()) {
        return;
    }
    QPrinter& printer = Printer();
    // Declining the dialog is no error and ends quietly; the failure message is kept for a print
    // job that did not start.
    if (!printDialog_(printer)) {
        return;
    }
    if (!PaintDocumentInLayout(document_, printer, PagesToPrint(printer))) {
        ui::Prompter::Error(this, QStringLiteral("打印失败！"), ui::Prompter::kNoticeCaption,
                            QStringLiteral("the printer \"%1\" could not be started")
                                .arg(printer.printerName().isEmpty() ? printer.outputFileName()
                                                                     : printer.printerName()));
    }
}

void TPreviewWindow::PageSetup() {
    // The result is not needed: an accepted dialog has already written its settings into the kept
    // printer, and a cancelled one leaves them as they were.
    pageSetupDialog_(Printer());
}

void TPreviewWindow::OpenDocument() {
    const QString path =
        ui::Prompter::OpenFile(this, QStringLiteral("打开预览文档"), kPreparedDocumentFilter);
    if (path.isEmpty()) {
        return;
    }
    try {
        // The file is read completely before SetDocument starts, so one that cannot be loaded
        // throws while the current document is still on show and untouched.
        SetDocument(LoadPreparedDocument(path));
    } catch (const std::exception& error) {
        ui::Prompter::Error(this, QStringLiteral("打开预览文档失败！"),
                            ui::Prompter::kNoticeCaption, ErrorDetails(error));
    }
}

void TPreviewWindow::SaveDocument() {
    const QString path = ui::Prompter::SaveFile(
        this, QStringLiteral("保存预览文档"), kPreparedDocumentFilter, kPreparedDocumentExtension);
    if (path.isEmpty()) {
        return;
    }
    try {
        SavePreparedDocument(document_, path);
    } catch (const std::exception& error) {
        ui::Prompter::Error(this, QStringLiteral("保存预览文档失败！"),
                            ui::Prompter::kNoticeCaption, ErrorDetails(error));
    }
}

void TPreviewWindow::ExportAs(TExportFormat format) {
    const TExportChoice& choice = ChoiceOf(format);
    const QString path = ui::Prompter::SaveFile(
        this, QStringLiteral("导出为%1").arg(choice.caption), choice.filter, choice.extension);
    if (path.isEmpty()) {
        return;
    }
    try {
        ExportDocument(document_, format, path);
    } catch (const std::exception& error) {
        ui::Prompter::Error(this, QStringLiteral("导出失败！"), ui::Prompter::kNoticeCaption,
                            ErrorDetails(error));
    }
}

// Returns true when the key was used, so that callers stop passing it on. Combinations with Ctrl,
// Shift or Alt are left alone; the keypad modifier is let through because the keypad's own Home,
// End and paging keys carry it.
bool TPreviewWindow::HandleNavigationKey(const QKeyEvent& key) {
    if (key.modifiers() != Qt::NoModifier && key.modifiers() != Qt::KeypadModifier) {
        return false;
    }
    switch (key.key()) {
    case Qt::Key_PageUp:
        PriorPage();
        return true;
    case Qt::Key_PageDown:
        NextPage();
        return true;
    case Qt::Key_Home:
        FirstPage();
        return true;
    case Qt::Key_End:
        LastPage();
        return true;
    default:
        return false;
    }
}

bool TPreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        const auto* key = dynamic_cast<const QKeyEvent*>(event);
        // Taken before the scroll area sees the key, which would otherwise scroll by a screenful
        // instead of going to the next page.
        if (key != nullptr && watched == scroll_ && HandleNavigationKey(*key)) {
            return true;
        }
        if (key != nullptr && watched == findEdit_ && key->key() == Qt::Key_Escape) {
            // Unchecking the button hides the bar through its toggled handler; passed on, Escape
            // would reach the dialog and close the window.
            findButton_->setChecked(false);
            return true;
        }
    } else if (type == QEvent::Wheel && watched == scroll_->viewport()) {
        const auto* wheel = dynamic_cast<const QWheelEvent*>(event);
        // Ctrl with the wheel zooms only where the zoom buttons are shown; otherwise the event
        // goes on and scrolls. Once taken it is swallowed even without vertical movement, so the
        // view does not scroll while Ctrl is held.
        if (wheel != nullptr && (wheel->modifiers() & Qt::ControlModifier) != 0 &&
            Shows(buttons_, TPreviewButton::Zoom)) {
            if (wheel->angleDelta().y() > 0) {
                ZoomIn();
            } else if (wheel->angleDelta().y() < 0) {
                ZoomOut();
            }
            return true;
        }
    } else if (type == QEvent::Resize && watched == scroll_->viewport() && shown_ &&
               zoomMode_ != TZoomMode::Factor) {
        ApplyZoom();
    }
    return QDialog::eventFilter(watched, event);
}

// Catches navigation keys that the focused child did not use, so paging also works when the focus
// is outside the pages. Other keys go to QDialog, where Escape closes the window.
void TPreviewWindow::keyPressEvent(QKeyEvent* event) {
    if (HandleNavigationKey(*event)) {
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPreviewWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The viewport's size is not final until the window is shown, so the zoom and position set in
    // the constructor are worked out again, once. Later shows keep the view as the user left it.
    if (!shown_) {
        shown_ = true;
        ApplyZoom();
    }
}

} // namespace osmir::pagelib
