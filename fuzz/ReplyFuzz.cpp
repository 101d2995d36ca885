// Arbitrary bytes as a typed line: the reply rule's contract must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "PhraseBase.h"
#include "Reply.h"

namespace {

using namespace tarabon;

void Require(bool condition) {
    if (!condition) std::abort();
}

// The raising rule spelt out character by character, apart from the code.
std::string Raised(const std::string& text) {
    std::string out = text;
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        const auto a = static_cast<unsigned char>(out[i]), b = static_cast<unsigned char>(out[i + 1]);
        const unsigned code = ((a & 0x1Fu) << 6) | (b & 0x3Fu);
        const bool twoByte = (a & 0xE0u) == 0xC0u && (b & 0xC0u) == 0x80u;
        if (twoByte && code >= 0x430 && code <= 0x44F) {
            const unsigned upper = code - 0x20;
            out[i] = static_cast<char>(0xC0 | (upper >> 6));
            out[i + 1] = static_cast<char>(0x80 | (upper & 0x3F));
            ++i;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool loaded = (LoadPhraseBase(), true);
    (void)loaded;
    static RandomSource random;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const auto drawsBefore = random.DrawCount();
    const ReplyLines reply = Reply(text, random);

    Require(reply.PersonLine == std::string(PersonPrefix) + text);
    Require(reply.AnswerLine == std::string(AnswerPrefix) + Answer);
    Require(Phrase == Raised(text));

    const bool question = Phrase.find('?') != std::string::npos;
    const bool aboutYouOrMe =
        Phrase.find(" ТЫ ") != std::string::npos || Phrase.find(" Я ") != std::string::npos;
    std::size_t firstRow = 0;
    for (std::size_t row = 1; row <= 30 && !firstRow; ++row)
        if (Phrase.find(KeyWords[row]) != std::string::npos) firstRow = row;

    const AnswerChoice& choice = reply.Choice;
    switch (choice.kind) {
        case AnswerKind::Keyword:
            Require(choice.entry == firstRow && !(question && aboutYouOrMe));
            Require(Answer == KeyAnswers[choice.entry]);
            Require(random.DrawCount() == drawsBefore);
            break;
        case AnswerKind::Question:
            Require(question && choice.entry >= 1 && choice.entry <= 20);
            Require(Answer == QuestionAnswers[choice.entry]);
            Require(choice.withdrawnRow == (aboutYouOrMe ? firstRow : 0));
            Require(random.DrawCount() == drawsBefore + 1);
            break;
        case AnswerKind::Statement:
            Require(!question && firstRow == 0 && choice.entry >= 1 && choice.entry <= 100);
            Require(Answer == StatementAnswers[choice.entry]);
            Require(random.DrawCount() == drawsBefore + 1);
            break;
    }
    return 0;
}
