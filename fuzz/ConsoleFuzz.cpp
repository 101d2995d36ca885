// Arbitrary bytes as tarabon-console's standard input, arriving in reads of
// any size into a reader of any block size: one pair of lines out for every
// line in, each person's line the line read, each answer one of the phrase
// base's, and with --explain one explanation a line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ConsoleSession.h"
#include "PhraseBase.h"

namespace {
void Require(bool condition) {
    if (!condition) std::abort();
}

// Hands the input out `chunk` bytes at a time, as a pipe might.
class ChunkedSource : public tarabon::console::ByteSource {
public:
    ChunkedSource(std::string_view bytes, std::size_t chunk) : bytes_(bytes), chunk_(chunk) {}
    long Read(char* buffer, std::size_t size, int&) override {
        const std::size_t n = std::min({size, chunk_, bytes_.size()});
        bytes_.copy(buffer, n);
        bytes_.remove_prefix(n);
        return static_cast<long>(n);
    }

private:
    std::string_view bytes_;
    std::size_t chunk_;
};

class StringSink : public tarabon::console::ByteSink {
public:
    bool Write(std::string_view bytes, int&) override {
        text.append(bytes);
        return true;
    }
    std::string text;
};

// Equal bytes, compared without the fuzzer's tracing: on long lines it
// would cost more than the session itself (and inlined, it would be traced).
__attribute__((noinline, no_sanitize("coverage"))) bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Every answer text, by its length, to look one up with Same.
const std::vector<std::vector<std::string>>& Answers() {
    static const std::vector<std::vector<std::string>> answers = [] {
        tarabon::LoadPhraseBase();
        std::vector<std::vector<std::string>> texts(1024);
        const auto add = [&](const std::string& text) { texts[text.size()].push_back(text); };
        for (std::size_t i = 1; i <= tarabon::FilledKeyRowCount; ++i) add(tarabon::KeyAnswers[i]);
        for (std::size_t i = 1; i <= tarabon::QuestionAnswerCount; ++i) add(tarabon::QuestionAnswers[i]);
        for (std::size_t i = 1; i <= tarabon::StatementAnswerCount; ++i) add(tarabon::StatementAnswers[i]);
        return texts;
    }();
    return answers;
}

bool IsAnswer(std::string_view text) {
    if (text.size() >= Answers().size()) return false;
    for (const std::string& answer : Answers()[text.size()])
        if (Same(answer, text)) return true;
    return false;
}

// The next line of `text` at `at`, cut as the session must cut it: at LF,
// one CR before the LF dropped, a last line without LF kept.
std::string_view NextLine(std::string_view text, std::size_t& at) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (end < text.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Answers();
    if (size == 0) return 0;
    // The first byte sets the size of each read (1 byte to 32 KiB), the
    // reader's and the writer's blocks (1 to 128 bytes: long lines cross
    // many) and --explain.
    const std::size_t chunk = std::size_t{1} << (data[0] & 15u);
    const std::size_t block = std::size_t{1} << ((data[0] >> 4) & 7u);
    const bool explain = (data[0] & 0x80u) != 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

    ChunkedSource source(input, chunk);
    tarabon::console::LineReader in(source, block);
    StringSink outSink, errSink;
    tarabon::console::BlockWriter out(outSink, block), err(errSink, block);
    const auto outcome = tarabon::console::RunSession(in, out, err, {.explain = explain, .greet = false});
    Require(outcome.end == tarabon::console::SessionOutcome::End::InputEnded);

    const std::string_view written = outSink.text;
    constexpr std::string_view person = "Человек: ", answer = "Тарабон: ";
    std::size_t at = 0, lines = 0;
    for (std::size_t from = 0; from < input.size(); ++lines) {
        const std::string_view line = NextLine(input, from);
        Require(Same(written.substr(at, person.size()), person));
        at += person.size();
        Require(Same(written.substr(at, line.size()), line) &&
                Same(written.substr(at + line.size(), 1), "\n"));
        at += line.size() + 1;
        const std::size_t end = written.find('\n', at);
        Require(end != std::string_view::npos && Same(written.substr(at, answer.size()), answer));
        Require(IsAnswer(written.substr(at + answer.size(), end - at - answer.size())));
        at = end + 1;
    }
    Require(at == written.size());
    Require(static_cast<std::size_t>(std::count(errSink.text.begin(), errSink.text.end(), '\n')) ==
            (explain ? lines : 0));
    return 0;
}
