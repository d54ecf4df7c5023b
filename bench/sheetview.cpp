// The registration sheet drawn offscreen in a 1280 x 900 view: painting what is visible of the
// shipped template Table/gwy.cll, scrolling it by a page and painting again, and a view opened
// on the template read afresh.
#include "edit/ui/sheetview.h"
#include "base/apppaths.h"
#include "edit/sheet.h"
#include "edit/sheetevents.h"
#include "support/offscreenapplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include <exception>
#include <memory>
#include <string>

namespace {

using osmir::edit::TSheet;
using osmir::ui::TSheetView;

class TNoHost : public osmir::edit::TSheetEvents {};

// The application first, the view last, destroyed the other way round.
struct ShownTemplate {
    osmir::bench::OffscreenApplication application{"bench_sheetview"};
    TSheet sheet;
    TNoHost host;
    std::unique_ptr<TSheetView> view;

    ShownTemplate() {
        sheet.OpenTemplate(osmir::AppPaths(OSMIR_BUILT_PROGRAM_DIR).GridTemplateFile().string(),
                           "");
        // A window shown and destroyed first: what Qt makes on the way (the current OpenGL
        // context's storage, which a window's end reads) then outlives this object, so that the
        // view can still be destroyed at exit after BM_OpenAndPaint made and destroyed views.
        ShowView();
        view.reset();
        ShowView();
    }

    void ShowView() {
        view = std::make_unique<TSheetView>(sheet, host);
        view->resize(1280, 900);
        view->show();
        QApplication::processEvents();
    }
};

ShownTemplate& Shown() {
    static ShownTemplate shown;
    return shown;
}

void BM_PaintVisiblePart(benchmark::State& state) {
    try {
        ShownTemplate& shown = Shown();
        shown.view->verticalScrollBar()->setValue(0);
        for (auto _ : state) {
            shown.view->viewport()->repaint();
        }
        state.counters["sheet height px"] = shown.view->SheetPixelSize().height();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_PaintVisiblePart)->Unit(benchmark::kMillisecond);

// Down a page at a time through the whole sheet, back to the top at its end.
void BM_ScrollByPage(benchmark::State& state) {
    try {
        ShownTemplate& shown = Shown();
        QScrollBar& bar = *shown.view->verticalScrollBar();
        bar.setValue(0);
        for (auto _ : state) {
            if (bar.value() == bar.maximum()) {
                bar.setValue(0);
            } else {
                bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
            }
            shown.view->viewport()->repaint();
        }
        state.counters["pages"] = static_cast<double>(bar.maximum()) / bar.pageStep() + 1;
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_ScrollByPage)->Unit(benchmark::kMillisecond);

// The template read into a fresh sheet and a new view painted over it: what the registration
// window adds to its own opening.
void BM_OpenAndPaint(benchmark::State& state) {
    try {
        ShownTemplate& shown = Shown();
        const std::string path =
            osmir::AppPaths(OSMIR_BUILT_PROGRAM_DIR).GridTemplateFile().string();
        for (auto _ : state) {
            TSheet sheet;
            sheet.OpenTemplate(path, "");
            TSheetView view(sheet, shown.host);
            view.resize(1280, 900);
            view.show();
            view.viewport()->repaint();
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_OpenAndPaint)->Unit(benchmark::kMillisecond);

} // namespace
