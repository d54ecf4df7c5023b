// The registration form without its window on a program folder of 10,000 synthetic persons:
// opening a person whose every set fills all its row slots into the sheet, the whole save
// sequence of that person (checks, reading, storing, post titles), and the checks of
// `osmirctl check` person after person over the whole database.
#include "edit/registrationsheet.h"
#include "datamodule/dtmsql.h"
#include "datamodule/programmodel.h"
#include "edit/registrationcheck.h"
#include "model/opencodestru.h"
#include "support/fullperson.h"
#include "support/silentcallbacks.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace {

using osmir::edit::TRegistrationSheet;

struct FormOnSyntheticData {
    osmir::bench::FullPersonFolder folder;
    osmir::bench::SilentCallbacks callbacks;
    TRegistrationSheet form{folder.Paths(), osmir::dtmSQL(), osmir::CodeTables(), callbacks};
};

FormOnSyntheticData& Data() {
    static FormOnSyntheticData data;
    return data;
}

void CountRows(benchmark::State& state) {
    state.counters["set rows"] = osmir::bench::RowsInCurrentDocument();
    state.counters["persons in the database"] = osmir::bench::kFullPersonFolderPersons;
}

void BM_OpenFullPerson(benchmark::State& state) {
    FormOnSyntheticData& data = Data();
    for (auto _ : state) {
        data.form.OpenPerson(data.folder.FullPerson());
    }
    CountRows(state);
}
BENCHMARK(BM_OpenFullPerson)->Unit(benchmark::kMillisecond);

// Checks, reading the sheet into the sets, and storing the person with the post titles composed
// from it in one transaction; the sheet keeps what was opened, so every save does the same work.
void BM_SaveFullPerson(benchmark::State& state) {
    FormOnSyntheticData& data = Data();
    data.form.OpenPerson(data.folder.FullPerson());
    for (auto _ : state) {
        if (!data.form.Save()) {
            state.SkipWithError(("the save was refused: " + data.callbacks.lastError).c_str());
            return;
        }
    }
    CountRows(state);
}
BENCHMARK(BM_SaveFullPerson)->Unit(benchmark::kMillisecond);

// One person a iteration, in key order round the database: the time is a person's.
void BM_CheckEachPerson(benchmark::State& state) {
    FormOnSyntheticData& data = Data();
    osmir::edit::TRegistrationCheck check(data.folder.Paths(), osmir::dtmSQL(),
                                          osmir::CodeTables());
    std::size_t next = 0;
    int refused = 0;
    for (auto _ : state) {
        refused += check.Check(data.folder.Persons()[next]) ? 1 : 0;
        next = (next + 1) % data.folder.Persons().size();
    }
    state.counters["refused"] = refused;
    state.counters["persons in the database"] = osmir::bench::kFullPersonFolderPersons;
}
BENCHMARK(BM_CheckEachPerson)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(osmir::bench::kFullPersonFolderPersons);

} // namespace
