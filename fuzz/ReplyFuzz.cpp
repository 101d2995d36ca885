// Arbitrary bytes as a typed line: the reply rule's contract must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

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
    return 0;
}
