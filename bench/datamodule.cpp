// The data module on a database of 10,000 synthetic persons in 200 organisations: the listing of
// the root organisation with its subordinates (also right after a bulk write), a name search,
// and loading and saving one person with rows in every set.
#include "base/apppaths.h"
#include "base/processwide.h"
#include "datamodule/databaseschema.h"
#include "datamodule/dtmsql.h"
#include "datamodule/personlistquery.h"
#include "model/currentpsnstru.h"
#include "model/psnstru.h"
#include "support/childprocess.h"
#include "syntheticdata.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using osmir::TdtmSQL;

constexpr int kPersons = 10000;
constexpr int kOrganisations = 200;

struct FilledDatabase {
    std::filesystem::path dir;
    osmir::ProcessWide<osmir::TPackageDocuments> documents{
        osmir::AppPaths(OSMIR_BUILT_PROGRAM_DIR).FieldDefinitionsFile()};
    std::unique_ptr<TdtmSQL> module;
    std::string measuredPerson;       // the first in key order, a random one
    std::string measuredOrganisation; // where that person holds the principal post

    FilledDatabase() {
        dir = osmir::bench::MakeWorkDir();
        const osmir::AppPaths program(OSMIR_BUILT_PROGRAM_DIR);
        const auto file = dir / "osmir.db";
        osmir::CreateDatabaseFromSchema(file, osmir::WorkingPsnStru(), "bench");
        module = std::make_unique<TdtmSQL>(file, osmir::WorkingPsnStru());
        // Photos play no part in listings, loading one person or saving one.
        osmir::synthetic::SyntheticOptions options;
        options.persons = kPersons;
        options.units = kOrganisations;
        options.person.photoShare = 0;
        const osmir::synthetic::SyntheticData data(options, program.CodeTableFile());
        osmir::synthetic::WriteSyntheticDatabase(data, *module, osmir::CurrentPsnStru());
        measuredPerson = module->Database().QueryText(
            "select A0000 from A01 where A0163 = '1' order by A0000 limit 1");
        module->Database().SetTextParam(":A0000", measuredPerson);
        measuredOrganisation = module->Database().QueryText(
            "select A0201 from A02 where A0000 = :A0000 and A0295 = '1'");
    }
    ~FilledDatabase() {
        module.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    FilledDatabase(const FilledDatabase&) = delete;
    FilledDatabase& operator=(const FilledDatabase&) = delete;
};

FilledDatabase& Database() {
    static FilledDatabase database;
    return database;
}

// What every figure is measured against, for the runner's size column.
void CountDatabase(benchmark::State& state) {
    state.counters["persons in the database"] = kPersons;
}

void RunListing(benchmark::State& state, std::string_view name, std::string_view code,
                osmir::Subordinates subordinates) {
    TdtmSQL& module = *Database().module;
    const auto query = osmir::BuildPersonListQuery(name, code, subordinates);
    osmir::TPersonList persons;
    for (auto _ : state) {
        module.QueryPersonList(*query, persons);
        benchmark::DoNotOptimize(persons.data());
    }
    state.counters["listed"] = static_cast<double>(persons.size());
    CountDatabase(state);
}

void BM_ListRootWithSubordinates(benchmark::State& state) {
    RunListing(state, "", "001.001", osmir::Subordinates::Included);
}
BENCHMARK(BM_ListRootWithSubordinates)->Unit(benchmark::kMillisecond);

// The first listing after a bulk write (a receive, a restore) reads every person again; any
// write the listing index does not follow has the same effect.
void BM_ListRootAfterBulkWrite(benchmark::State& state) {
    TdtmSQL& module = *Database().module;
    const auto query = osmir::BuildPersonListQuery("", "001.001", osmir::Subordinates::Included);
    osmir::TPersonList persons;
    for (auto _ : state) {
        module.Database().Execute("update user_log set LINKTEL = LINKTEL");
        module.QueryPersonList(*query, persons);
        benchmark::DoNotOptimize(persons.data());
    }
    state.counters["listed"] = static_cast<double>(persons.size());
    CountDatabase(state);
}
BENCHMARK(BM_ListRootAfterBulkWrite)->Unit(benchmark::kMillisecond);

void BM_ListOneOrganisation(benchmark::State& state) {
    RunListing(state, "", Database().measuredOrganisation, osmir::Subordinates::Excluded);
}
BENCHMARK(BM_ListOneOrganisation)->Unit(benchmark::kMillisecond);

// A surname character: about one person in sixty.
void BM_NameSearch(benchmark::State& state) {
    RunListing(state, "李", "", osmir::Subordinates::Excluded);
}
BENCHMARK(BM_NameSearch)->Unit(benchmark::kMillisecond);

// Initials of surname and given name, shared by several names.
void BM_InitialsSearch(benchmark::State& state) {
    RunListing(state, "zw", "", osmir::Subordinates::Excluded);
}
BENCHMARK(BM_InitialsSearch)->Unit(benchmark::kMillisecond);

void BM_LoadPerson(benchmark::State& state) {
    TdtmSQL& module = *Database().module;
    for (auto _ : state) {
        benchmark::DoNotOptimize(module.LoadPerson(Database().measuredPerson));
    }
    CountDatabase(state);
}
BENCHMARK(BM_LoadPerson)->Unit(benchmark::kMillisecond);

// Every set deleted and written again in one transaction, committed to the disk.
void BM_SavePerson(benchmark::State& state) {
    TdtmSQL& module = *Database().module;
    if (!module.LoadPerson(Database().measuredPerson)) {
        state.SkipWithError("the measured person is missing");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(module.SavePerson());
    }
    CountDatabase(state);
}
BENCHMARK(BM_SavePerson)->Unit(benchmark::kMillisecond);

} // namespace
