// Reply on typical lines and on lines of growing length: time per call, and
// per character for the long ones.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "KeywordMatcher.h"
#include "PhraseBase.h"
#include "Reply.h"
#include "console/Corpus.h"

namespace {

using namespace tarabon;

const std::vector<std::string> kTypical = {
    "Привет!",  "Как дела?", "Кто ты такой?", "Мне кажется, ты прав", "Сегодня хорошая погода, не правда ли",
    "Ну ладно", "",
};

// Per character of the typical lines, for the figures.
void CountCharacters(benchmark::State& state) {
    std::size_t characters = 0;
    for (const auto& line : kTypical)
        for (const char byte : line) characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    state.counters["ns_per_char"] =
        benchmark::Counter(static_cast<double>(characters) / static_cast<double>(kTypical.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The whole say as the window program makes it: both lines built, Phrase and Answer set.
void BM_ReplyTypical(benchmark::State& state) {
    LoadPhraseBase();
    RandomSource random;
    random.Seed(1);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Reply(kTypical[i], random));
        i = (i + 1) % kTypical.size();
    }
    CountCharacters(state);
}
BENCHMARK(BM_ReplyTypical);

// The choice alone, as tarabon-console makes it for each line.
void BM_ChooseReplyTypical(benchmark::State& state) {
    LoadPhraseBase();
    RandomSource random;
    random.Seed(1);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ChooseReply(kTypical[i], random));
        i = (i + 1) % kTypical.size();
    }
    CountCharacters(state);
}
BENCHMARK(BM_ChooseReplyTypical);

// The corpus the console's benchmarks read, line after line in its own
// order (200,000 lines, one in 200 long): no loop of a few lines that the
// processor learns by heart.
const std::vector<std::string>& CorpusMix() {
    static const std::vector<std::string> lines = tarabon::bench::CorpusLines(200000);
    return lines;
}

void PerLineOfTheMix(benchmark::State& state) {
    std::size_t bytes = 0;
    for (const auto& line : CorpusMix()) bytes += line.size();
    state.counters["bytes_per_line"] = static_cast<double>(bytes) / static_cast<double>(CorpusMix().size());
}

// Each line of the mix in turn, through the call given.
template <typename Call>
void OverTheCorpusMix(benchmark::State& state, Call call) {
    LoadPhraseBase();
    RandomSource random;
    random.Seed(1);
    const auto& lines = CorpusMix();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(call(lines[i], random));
        if (++i == lines.size()) i = 0;
    }
    PerLineOfTheMix(state);
}

void BM_ChooseReplyCorpusMix(benchmark::State& state) {
    OverTheCorpusMix(state,
                     [](const std::string& line, RandomSource& random) { return ChooseReply(line, random); });
}
BENCHMARK(BM_ChooseReplyCorpusMix);

void BM_ReplyCorpusMix(benchmark::State& state) {
    OverTheCorpusMix(state,
                     [](const std::string& line, RandomSource& random) { return Reply(line, random); });
}
BENCHMARK(BM_ReplyCorpusMix);

// The whole mix as the console walks it: one block of lines, every line's
// choice in turn.
void BM_FindLinesCorpusMix(benchmark::State& state) {
    LoadPhraseBase();
    RandomSource random;
    random.Seed(1);
    const std::string block = tarabon::bench::Corpus(200000);
    std::vector<LineFound> found(256);
    for (auto _ : state) {
        std::string_view rest = block;
        while (!rest.empty()) {
            const std::size_t count = LoadedKeywords().FindLines(rest, found.data(), found.size());
            for (std::size_t k = 0; k < count; ++k)
                benchmark::DoNotOptimize(ChooseAnswer(found[k].matches, random));
            rest.remove_prefix(static_cast<std::size_t>(found[count - 1].end + 1 - rest.data()));
        }
    }
    state.counters["ns_per_line"] = benchmark::Counter(
        200000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FindLinesCorpusMix)->Unit(benchmark::kMillisecond);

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
