// Pinyin initials of a typical name and a typical code-table caption.
#include "base/pinyin.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

void BM_InitialsOfAName(benchmark::State& state) {
    const std::string name = "欧阳建国";
    for (auto _ : state) {
        // Keeps the compiler from dropping a call whose result is otherwise unused.
        benchmark::DoNotOptimize(osmir::GetPinyinInitials(name));
    }
    state.SetLabel(name);
}
BENCHMARK(BM_InitialsOfAName);

void BM_InitialsOfACaption(benchmark::State& state) {
    const std::string caption = "中华人民共和国国务院办公厅 Office 2024（秘书局）";
    for (auto _ : state) {
        benchmark::DoNotOptimize(osmir::GetPinyinInitials(caption));
    }
    // Set after the loop, when the iteration count is final; the library turns it into bytes per
    // second. The size counts UTF-8 bytes, not characters.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(caption.size()));
    state.SetLabel(std::to_string(caption.size()) + "-byte caption");
}
BENCHMARK(BM_InitialsOfACaption);

} // namespace
