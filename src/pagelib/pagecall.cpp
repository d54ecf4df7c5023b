// The page calls: reading, preparing with progress, and showing or writing the pages.
#include "pagelib/pagecall.h"

#include "pagelib/pageexport.h"
#include "pagelib/pagepreparer.h"
#include "pagelib/prgbar.h"
#include "pagelib/xmlpage.h"

#include <QApplication>
#include <QProgressBar>

namespace osmir::pagelib {

// With page sets, the loop of PrepareDocument is repeated here, so that the gauge can move and a
// cancel can take effect between two sets. Both paths end in one call of `preview`, which a cancel
// skips.
int ShowPageDocument(std::string_view xml, QWidget* owner, const TPreviewRunner& preview) {
    TXmlPage page;
    if (!page.LoadPage(xml)) {
        return 1;
    }
    const TPreviewOptions options{page.Buttons(), page.Exports()};
    const int sets = page.PageCount();
    // PrepareDocument still makes one pass here, so the template's pages are shown once, without a
    // progress form.
    if (sets == 0) {
        preview(PrepareDocument(page), options, owner);
        return 0;
    }
    TPreparedDocument document;
    bool cancelled = false;
    {
        TfrmPrgBar progress(owner);
        progress.Gauge().setMaximum(sets);
        page.SetProgressReceiver(
            [&progress](const QString& value) { progress.ShowProgress(value); });
        progress.SetCloseHandler([&page] { page.StopProgress(0); });
        progress.show();
        TPagePreparer preparer(page);
        for (int set = 0; set < sets; ++set) {
            if (!progress.Continue()) {
                cancelled = true;
                break;
            }
            progress.Gauge().setValue(progress.Gauge().value() + 1);
            // The loop holds the thread, so the form repaints and receives a click on Cancel only
            // while events are processed here.
            QApplication::processEvents();
            page.SetPageIndex(set);
            preparer.AppendPageSet(document);
        }
        // The receiver refers to `progress`, which ends with this block while `page` lives on, so
        // it is taken away first.
        page.SetProgressReceiver(nullptr);
        progress.SetContinue(false);
        progress.close();
    }
    if (!cancelled) {
        preview(std::move(document), options, owner);
    }
    return 0;
}

bool RenderPageDocument(std::string_view xml, const QString& path, std::string_view format,
                        std::string& error) {
    // The format is looked up first, so an unknown one is reported before the document is read.
    const std::optional<TExportFormat> exportFormat = ExportFormatNamed(format);
    if (!exportFormat) {
        error = "unknown format \"" + std::string(format) + "\"";
        return false;
    }
    TXmlPage page;
    if (!page.LoadPage(xml)) {
        error = page.ErrorText();
        return false;
    }
    ExportDocument(PrepareDocument(page), *exportFormat, path);
    return true;
}

} // namespace osmir::pagelib
