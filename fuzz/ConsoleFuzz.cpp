// Arbitrary bytes as tarabon-console's standard input: one pair of lines
// out for every line in, each person's line the line read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ConsoleSession.h"
#include "PhraseBase.h"

namespace {
void Require(bool condition) {
    if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool loaded = (tarabon::LoadPhraseBase(), true);
    (void)loaded;
    const std::string input(reinterpret_cast<const char*>(data), size);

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

    std::istringstream in(input);
    std::ostringstream out, err;
    tarabon::console::RunSession(in, out, err, {.explain = true, .interactive = false});

    const std::string written = out.str();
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
