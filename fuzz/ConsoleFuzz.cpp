// Arbitrary bytes as tarabon-console's standard input, arriving in reads of
// any size: one pair of lines out for every line in, each person's line the
// line read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool loaded = (tarabon::LoadPhraseBase(), true);
    (void)loaded;
    if (size == 0) return 0;
    // The first byte sets the size of each read.
    const std::size_t chunk = std::size_t{1} + data[0] % 64;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);

    // The lines as the session must read them: split at LF, one CR before
    // the LF dropped, a last line without LF kept.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = input.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = input.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (start < input.size()) lines.push_back(input.substr(start));

    ChunkedSource source(input, chunk);
    tarabon::console::LineReader in(source);
    StringSink outSink, errSink;
    tarabon::console::BlockWriter out(outSink), err(errSink);
    const auto outcome = tarabon::console::RunSession(in, out, err, {.explain = true, .greet = false});
    Require(outcome.end == tarabon::console::SessionOutcome::End::InputEnded);

    const std::string& written = outSink.text;
    std::size_t at = 0;
    for (const auto& line : lines) {
        const std::string person = "Человек: " + line + "\n";
        Require(written.compare(at, person.size(), person) == 0);
        at += person.size();
        const std::size_t end = written.find('\n', at);
        const std::string answer = "Тарабон: ";
        Require(end != std::string::npos && written.compare(at, answer.size(), answer) == 0);
        at = end + 1;
    }
    Require(at == written.size());
    return 0;
}
