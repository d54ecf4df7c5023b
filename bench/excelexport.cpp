// The Excel export on a program folder of 10,000 synthetic persons: the workbook of the person
// whose every set fills all its row slots, and the batch of 100 persons into one folder, as the
// main window's batch export and `osmirctl excel --org` run it.
#include "edit/excelexport.h"
#include "datamodule/dtmsql.h"
#include "datamodule/programmodel.h"
#include "edit/registrationsheet.h"
#include "model/opencodestru.h"
#include "support/fullperson.h"
#include "support/silentcallbacks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBatchPersons = 100;

struct FormOnSyntheticData {
    osmir::bench::FullPersonFolder folder;
    osmir::bench::SilentCallbacks callbacks;
    osmir::edit::TRegistrationSheet form{folder.Paths(), osmir::dtmSQL(), osmir::CodeTables(),
                                         callbacks, osmir::edit::TPhotoFiles::Untouched};
    std::filesystem::path out = folder.Paths().ProgramDir() / "excel";
};

FormOnSyntheticData& Data() {
    static FormOnSyntheticData data;
    return data;
}

void BM_ExportFullPerson(benchmark::State& state) {
    FormOnSyntheticData& data = Data();
    data.form.OpenPerson(data.folder.FullPerson());
    std::filesystem::create_directories(data.out);
    const std::filesystem::path file = data.out / "full.xlsx";
    for (auto _ : state) {
        osmir::edit::ExportPersonWorkbook(data.form, file);
    }
    state.counters["workbook KiB"] = static_cast<double>(std::filesystem::file_size(file)) / 1024;
    state.counters["persons in the database"] = osmir::bench::kFullPersonFolderPersons;
}
BENCHMARK(BM_ExportFullPerson)->Unit(benchmark::kMillisecond);

// Each person opened and saved with the photo, the folder made first.
void BM_ExportHundredPersons(benchmark::State& state) {
    FormOnSyntheticData& data = Data();
    const std::vector<std::string>& persons = data.folder.Persons();
    const std::vector<std::string> batch(
        persons.begin(),
        persons.begin() + static_cast<std::ptrdiff_t>(std::min(kBatchPersons, persons.size())));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data.out);
        state.ResumeTiming();
        const auto result = osmir::edit::ExportExcelFiles(data.form, data.out, batch);
        if (!result.ok) {
            state.SkipWithError(("the batch stopped: " + result.failure).c_str());
            return;
        }
    }
    state.counters["persons"] = static_cast<double>(batch.size());
    state.counters["persons in the database"] = osmir::bench::kFullPersonFolderPersons;
}
BENCHMARK(BM_ExportHundredPersons)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
