// Reply on typical lines and on lines of growing length: time per call, and
// per character for the long ones.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "PhraseBase.h"
#include "Reply.h"

namespace {

using namespace tarabon;

void BM_ReplyTypical(benchmark::State& state) {
    LoadPhraseBase();
    RandomSource random;
    random.Seed(1);
    const std::vector<std::string> lines = {
        "Привет!",
        "Как дела?",
        "Кто ты такой?",
        "Мне кажется, ты прав",
        "Сегодня хорошая погода, не правда ли",
        "Ну ладно",
        "",
    };
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Reply(lines[i], random));
        i = (i + 1) % lines.size();
    }
}
BENCHMARK(BM_ReplyTypical);

// No keyword occurs, so every row is scanned over the whole line: the worst case.
void BM_ReplyLongLine(benchmark::State& state) {
    LoadPhraseBase();
    RandomSource random;
    random.Seed(1);
    const auto characters = static_cast<std::size_t>(state.range(0));
    std::string line;
    const std::string word = "слово ";  // six characters
    while (line.size() < characters * 2) line += word;
    // Keep whole characters: Cyrillic letters are two bytes, the blank one.
    std::string text;
    std::size_t count = 0;
    for (std::size_t i = 0; count < characters; ++count) {
        const std::size_t length = (static_cast<unsigned char>(line[i]) < 0x80) ? 1 : 2;
        text.append(line, i, length);
        i += length;
    }
    for (auto _ : state) benchmark::DoNotOptimize(Reply(text, random));
    state.counters["ns_per_char"] =
        benchmark::Counter(static_cast<double>(characters),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReplyLongLine)->RangeMultiplier(4)->Range(16, 1 << 20)->Arg(1000000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
