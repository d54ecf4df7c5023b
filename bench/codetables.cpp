// Code tables: loading every fixed table from the built code table file, and quick searches of
// one and two letters in the largest table (the letters that find the most nodes).
#include "base/apppaths.h"
#include "model/opencodestru.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using osmir::TableReload;
using osmir::TCodeMatches;
using osmir::TOpenCodeStru;
using osmir::TOpenCodeTable;

std::filesystem::path CodeTableFile() {
    return osmir::AppPaths(OSMIR_BUILT_PROGRAM_DIR).CodeTableFile();
}

struct LargestTable {
    std::unique_ptr<TOpenCodeStru> tables = std::make_unique<TOpenCodeStru>();
    TOpenCodeTable* table = nullptr;
    std::string oneLetter;
    std::string twoLetters;
};

std::size_t ResultCount(TOpenCodeTable& table, const std::string& text) {
    TCodeMatches results;
    table.Search(text, results);
    table.Rebuild(); // forget the cache
    return results.size();
}

// The letter appended to the prefix that finds the most nodes.
std::string MostFrequentExtension(TOpenCodeTable& table, const std::string& prefix) {
    std::string best = prefix + 'A';
    std::size_t bestCount = 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string text = prefix + letter;
        const std::size_t count = ResultCount(table, text);
        if (count > bestCount) {
            best = text;
            bestCount = count;
        }
    }
    return best;
}

LargestTable& Largest() {
    static LargestTable largest = [] {
        LargestTable found;
        found.tables->LoadFixedTables(CodeTableFile());
        for (const TOpenCodeTable* table : found.tables->Tables()) {
            if (found.table == nullptr || table->NodeCount() > found.table->NodeCount()) {
                found.table = found.tables->GetTable(table->Name(), "", TableReload::Keep);
            }
        }
        if (found.table != nullptr) {
            found.oneLetter = MostFrequentExtension(*found.table, "");
            found.twoLetters = MostFrequentExtension(*found.table, found.oneLetter);
        }
        return found;
    }();
    return largest;
}

void BM_LoadAllCodeTables(benchmark::State& state) {
    std::size_t tableCount = 0;
    std::size_t nodeCount = 0;
    for (auto _ : state) {
        TOpenCodeStru tables;
        tables.LoadFixedTables(CodeTableFile());
        tableCount = tables.Tables().size();
        nodeCount = 0;
        for (const TOpenCodeTable* table : tables.Tables()) {
            nodeCount += table->NodeCount();
        }
    }
    state.counters["tables"] = static_cast<double>(tableCount);
    state.counters["nodes"] = static_cast<double>(nodeCount);
}
BENCHMARK(BM_LoadAllCodeTables)->Unit(benchmark::kMillisecond);

// cached: whether the one-letter result of the first letter is cached before each search.
// Each iteration rebuilds the table outside the timing, which takes about a hundred times as
// long as the search: the searches get a tenth of the usual minimum time.
constexpr double kSearchMinTime = 0.05;

void Search(benchmark::State& state, const std::string& text, bool cached) {
    LargestTable& largest = Largest();
    if (largest.table == nullptr) {
        state.SkipWithError("no code tables");
        return;
    }
    TOpenCodeTable& table = *largest.table;
    TCodeMatches results;
    for (auto _ : state) {
        state.PauseTiming();
        table.Rebuild();
        if (cached) {
            table.Search(largest.oneLetter, results);
        }
        state.ResumeTiming();
        table.Search(text, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetLabel(table.Name() + " (" + std::to_string(table.NodeCount()) + " nodes) \"" + text +
                   "\": " + std::to_string(results.size()) + " results");
}

void BM_SearchOneLetter(benchmark::State& state) {
    Search(state, Largest().oneLetter, false);
}
BENCHMARK(BM_SearchOneLetter)->Unit(benchmark::kMicrosecond)->MinTime(kSearchMinTime);

void BM_SearchOneLetterAgain(benchmark::State& state) {
    Search(state, Largest().oneLetter, true);
}
BENCHMARK(BM_SearchOneLetterAgain)->Unit(benchmark::kMicrosecond)->MinTime(kSearchMinTime);

void BM_SearchTwoLetters(benchmark::State& state) {
    Search(state, Largest().twoLetters, false);
}
BENCHMARK(BM_SearchTwoLetters)->Unit(benchmark::kMicrosecond)->MinTime(kSearchMinTime);

void BM_SearchTwoLettersAfterTheFirst(benchmark::State& state) {
    Search(state, Largest().twoLetters, true);
}
BENCHMARK(BM_SearchTwoLettersAfterTheFirst)->Unit(benchmark::kMicrosecond)->MinTime(kSearchMinTime);

} // namespace
