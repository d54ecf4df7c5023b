// The registration window offscreen at 1280 x 900 pixels, on a program folder of
// 10,000 synthetic persons: opening the person whose every set fills all its row slots until
// the window is painted, stepping to the next listed person and painting, and saving the full
// person with the button.
#include "edit/ui/gwyinfoform.h"
#include "base/ui/prompter.h"
#include "datamodule/dtmsql.h"
#include "model/opencodestru.h"
#include "support/fullperson.h"
#include "support/offscreenapplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

using osmir::ui::Prompter;
using osmir::ui::TFrmGwyInfo;

const QString kSaved = QStringLiteral("保存成功！");

// The application first, the window last, destroyed the other way round.
struct ShownWindow {
    osmir::bench::OffscreenApplication application{"bench_gwyinfoform"};
    osmir::bench::FullPersonFolder folder;
    std::unique_ptr<TFrmGwyInfo> window;

    ShownWindow() {
        // Messages ("保存成功！") are recorded, never shown.
        Prompter::StartScript();
        window = std::make_unique<TFrmGwyInfo>(folder.Paths(), osmir::dtmSQL(), osmir::CodeTables(),
                                               nullptr);
        window->SetPersonList(folder.Persons(), 0);
        window->OpenPerson(folder.Persons().front());
        // At the size the sheet view is measured at, whatever the offscreen screen's size.
        window->setWindowState(Qt::WindowNoState);
        window->resize(1280, 900);
        window->show();
        QApplication::processEvents();
    }
    ~ShownWindow() {
        window.reset();
        Prompter::StopScript();
    }
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;

    QPushButton& Button(const char* name) const {
        return *window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
};

ShownWindow& Shown() {
    static ShownWindow shown;
    return shown;
}

void CountRows(benchmark::State& state) {
    state.counters["set rows"] = osmir::bench::RowsInCurrentDocument();
    state.counters["persons in the database"] = osmir::bench::kFullPersonFolderPersons;
}

// Read from the database into the sets and the sheet, then the whole window painted.
void BM_OpenFullPersonPainted(benchmark::State& state) {
    try {
        ShownWindow& shown = Shown();
        for (auto _ : state) {
            shown.window->OpenPerson(shown.folder.FullPerson());
            shown.window->repaint();
        }
        CountRows(state);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_OpenFullPersonPainted)->Unit(benchmark::kMillisecond);

// The next button through the listed persons (the whole database in key order), painted after
// each step; back to the first at the list's end.
void BM_NextPersonPainted(benchmark::State& state) {
    try {
        ShownWindow& shown = Shown();
        const std::vector<std::string>& persons = shown.folder.Persons();
        shown.window->SetPersonList(persons, 0);
        shown.window->OpenPerson(persons.front());
        QPushButton& next = shown.Button("btnDown");
        for (auto _ : state) {
            if (shown.window->Form().PersonIndex() + 1 == static_cast<int>(persons.size())) {
                shown.window->SetPersonList(persons, 0);
            }
            next.click();
            shown.window->repaint();
        }
        CountRows(state);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_NextPersonPainted)->Unit(benchmark::kMillisecond);

// The save button on the full person: the checks, the sheet read into the sets, the person
// stored in one transaction, the post titles composed, the message recorded.
void BM_SaveFullPerson(benchmark::State& state) {
    try {
        ShownWindow& shown = Shown();
        shown.window->OpenPerson(shown.folder.FullPerson());
        QPushButton& save = shown.Button("rzsave");
        for (auto _ : state) {
            save.click();
            if (Prompter::Asked().empty() || Prompter::Asked().back().text != kSaved) {
                state.SkipWithError("the save was refused");
                return;
            }
            Prompter::StartScript(); // forgets the message
        }
        CountRows(state);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_SaveFullPerson)->Unit(benchmark::kMillisecond);

} // namespace
