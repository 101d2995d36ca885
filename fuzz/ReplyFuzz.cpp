// Arbitrary bytes as a typed line: the reply rule's contract must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "KeywordMatcher.h"
#include "PhraseBase.h"
#include "Reply.h"
#include "ReplyRule.h"

namespace {

using namespace tarabon;

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool loaded = (LoadPhraseBase(), true);
    (void)loaded;
    // The rule as stated draws from a source of its own, kept in step.
    static RandomSource random, ruling;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const ReplyLines reply = Reply(text, random);
    Require(reply.Choice == rule::Answered(text, ruling));
    Require(random.DrawCount() == ruling.DrawCount());
    Require(Phrase == rule::Raised(text));
    Require(Answer == AnswerText(reply.Choice));
    Require(reply.PersonLine == std::string(PersonPrefix) + text);
    Require(reply.AnswerLine == std::string(AnswerPrefix) + Answer);

    // The same bytes as a block of lines, walked as one text: each line
    // gets what the rule finds in it alone, and the same choice from a
    // source kept in step.
    static RandomSource walking, lineByLine;
    const std::string block = text + '\n';
    std::vector<LineFound> found(1 + size % 5);
    std::string_view rest = block;
    while (!rest.empty()) {
        const std::size_t count = LoadedKeywords().FindLines(rest, found.data(), found.size());
        Require(count >= 1 && count <= found.size());
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view line = rest.substr(0, rest.find('\n'));
            Require(found[i].end == line.data() + line.size());
            const KeywordMatches expected = rule::Searched(rule::Raised(line));
            const KeywordMatches& matches = found[i].matches;
            Require(matches.rows == expected.rows && matches.question == expected.question &&
                    matches.aboutYou == expected.aboutYou && matches.aboutMe == expected.aboutMe);
            Require(ChooseAnswer(matches, walking) == rule::Answered(line, lineByLine));
            rest.remove_prefix(line.size() + 1);
        }
    }
    return 0;
}
