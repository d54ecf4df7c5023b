// The registration sheet: reading the shipped template Table/gwy.cll into a sheet, as the
// registration form does when it is created.
#include "edit/sheet.h"
#include "base/apppaths.h"

#include <benchmark/benchmark.h>

#include <exception>
#include <string>

namespace {

using osmir::edit::TSheet;

void BM_OpenGwyTemplate(benchmark::State& state) {
    const std::string path = osmir::AppPaths(OSMIR_BUILT_PROGRAM_DIR).GridTemplateFile().string();
    std::size_t named = 0;
    std::size_t merged = 0;
    std::size_t cells = 0;
    try {
        for (auto _ : state) {
            TSheet sheet;
            sheet.OpenTemplate(path, "");
            named = sheet.NamedCells().size();
            merged = sheet.MergedRanges().size();
            cells = sheet.StoredCellCount();
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    state.counters["named cells"] = static_cast<double>(named);
    state.counters["merged ranges"] = static_cast<double>(merged);
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_OpenGwyTemplate)->Unit(benchmark::kMillisecond);

} // namespace
