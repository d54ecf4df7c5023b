// The preview window over prepared pages: the pages one under another at a zoom, and the
// buttons the page document asks for (print, open, save, export, zoom, find, outline, page
// setup, navigator), each doing its work in the window.
#pragma once

#include "pagelib/pageexport.h"
#include "pagelib/pageimagecache.h"
#include "pagelib/pagepreview.h"
#include "pagelib/prepareddocument.h"
#include "pagelib/textsearch.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace osmir::pagelib {

class TPageWidget;

// The bits of a page document's "button" attribute.
enum class TPreviewButton : std::uint8_t {
    Print = 0,
    Open = 1,
    Save = 2,
    Export = 3,
    Zoom = 4,
    Find = 5,
    Outline = 6,
    PageSetup = 7,
    Tools = 8, // the report designer's tools: nothing to show here
    Edit = 9,  // the report designer: nothing to show here
    Navigator = 10
};

// The buttons the window shows for the document's bits: exactly those set, or the default set
// (every button that means something here) for 0; tools and edit never.
std::uint32_t ShownButtons(std::uint32_t bits);
bool Shows(std::uint32_t shownButtons, TPreviewButton button);

// The export formats offered for the document's "export" bits, in bit order; 0 offers all six.
std::vector<TExportFormat> OfferedExports(std::uint32_t bits);

class TPreviewWindow : public QDialog {
    Q_OBJECT
public:
    enum class TZoomMode { Factor, FitWidth, WholePage };
    // Asks the print or page-setup dialog for `printer`; true when the user accepted it.
    using PrinterDialog = std::function<bool(QPrinter& printer)>;

    TPreviewWindow(TPreparedDocument document, const TPreviewOptions& options,
                   QWidget* parent = nullptr);
    ~TPreviewWindow() override;
    TPreviewWindow(const TPreviewWindow&) = delete;
    TPreviewWindow& operator=(const TPreviewWindow&) = delete;
    TPreviewWindow(TPreviewWindow&&) = delete;
    TPreviewWindow& operator=(TPreviewWindow&&) = delete;

    [[nodiscard]] const TPreparedDocument& Document() const { return document_; }
    [[nodiscard]] int PageCount() const { return static_cast<int>(document_.pages.size()); }
    [[nodiscard]] int CurrentPage() const { return currentPage_; }
    [[nodiscard]] qreal Zoom() const { return zoom_; }
    [[nodiscard]] TZoomMode ZoomMode() const { return zoomMode_; }
    // The printer that print and page setup share, made on first use with the first page's
    // paper; its layout stays as page setup leaves it for the window's life.
    QPrinter& Printer();

    // How the system's print and page-setup dialogs are shown; a test answers them instead.
    void SetPrintDialog(PrinterDialog dialog) { printDialog_ = std::move(dialog); }
    void SetPageSetupDialog(PrinterDialog dialog) { pageSetupDialog_ = std::move(dialog); }

    void GoToPage(int index);
    void FirstPage() { GoToPage(0); }
    void PriorPage() { GoToPage(currentPage_ - 1); }
    void NextPage() { GoToPage(currentPage_ + 1); }
    void LastPage() { GoToPage(PageCount() - 1); }

    void SetZoom(qreal zoom);
    void ZoomIn();
    void ZoomOut();
    void FitWidth();
    void WholePage();

    void ShowFindBar();
    void FindNext() { Find(true); }
    void FindPrior() { Find(false); }

    void Print();
    void PageSetup();
    void OpenDocument();
    void SaveDocument();
    void ExportAs(TExportFormat format);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QToolButton* AddButton(const char* name, const QString& caption, const QString& tip,
                           const std::function<void()>& action);
    void BuildToolBar(const TPreviewOptions& options);
    void BuildZoomBox();
    void BuildNavigator();
    QWidget* BuildFindBar();
    void BuildExportMenu(QToolButton* button, std::uint32_t exportBits);
    void SetDocument(TPreparedDocument document);
    void FillOutline();
    void ApplyZoom();
    void ScrollToPage(int index);
    void OnScrolled();
    void SetCurrentPage(int index);
    void ShowZoomInBox();
    void ZoomBoxChosen(const QString& text);
    void Find(bool forward);
    void ClearFound();
    void ShowFound(std::size_t index);
    bool HandleNavigationKey(const QKeyEvent& key);
    bool RunPrintDialog(QPrinter& printer);
    std::vector<int> PagesToPrint(const QPrinter& printer) const;
    [[nodiscard]] qreal PixelsPerMm() const;

    TPreparedDocument document_;
    std::uint32_t buttons_;
    TPageImageCache cache_;
    std::unique_ptr<QPrinter> printer_;
    PrinterDialog printDialog_;
    PrinterDialog pageSetupDialog_;

    QToolBar* toolBar_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* pagesPanel_ = nullptr;
    std::vector<TPageWidget*> pageWidgets_;
    QTreeWidget* outline_ = nullptr;
    QToolButton* outlineButton_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QWidget* findBar_ = nullptr;
    QToolButton* findButton_ = nullptr;
    QLineEdit* findEdit_ = nullptr;
    QLabel* findStatus_ = nullptr;

    int currentPage_ = 0;
    qreal zoom_ = 1.0;
    TZoomMode zoomMode_ = TZoomMode::WholePage;
    bool scrolling_ = false; // the window moves the view itself: not the user's scrolling
    bool shown_ = false;

    QString foundNeedle_;
    std::vector<TFoundText> found_;
    std::optional<std::size_t> foundIndex_;
    int highlightedPage_ = -1;
};

} // namespace osmir::pagelib
