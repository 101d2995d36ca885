#include "ReplyRule.h"

#include <cstddef>
#include <cstdint>

#include "PhraseBase.h"

namespace tarabon::rule {

bool Occurs(std::string_view phrase, std::string_view text) {
    return !text.empty() && phrase.find(text) != std::string_view::npos;
}

std::string Raised(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        const auto a = static_cast<unsigned char>(out[i]), b = static_cast<unsigned char>(out[i + 1]);
        const unsigned code = ((a & 0x1Fu) << 6) | (b & 0x3Fu);
        if ((a & 0xE0u) == 0xC0u && (b & 0xC0u) == 0x80u && code >= 0x430 && code <= 0x44F) {
            const unsigned upper = code - 0x20;
            out[i] = static_cast<char>(0xC0 | (upper >> 6));
            out[i + 1] = static_cast<char>(0x80 | (upper & 0x3F));
            ++i;
        }
    }
    return out;
}

KeywordMatches Searched(std::string_view phrase) {
    KeywordMatches found;
    for (std::size_t row = 1; row <= FilledKeyRowCount; ++row)
        if (Occurs(phrase, KeyWords[row])) found.rows |= std::uint32_t{1} << (row - 1);
    found.question = Occurs(phrase, "?");
    found.aboutYou = Occurs(phrase, " ТЫ ");
    found.aboutMe = Occurs(phrase, " Я ");
    return found;
}

AnswerChoice Answered(std::string_view typed, RandomSource& random) {
    const std::string phrase = Raised(typed);
    AnswerChoice choice;
    bool found = false;
    // The first keyword row that occurs answers; the rows past the filled
    // ones are never read.
    for (std::size_t row = 1; row <= FilledKeyRowCount && !found; ++row)
        if (Occurs(phrase, KeyWords[row])) {
            choice = {AnswerKind::Keyword, row, 0};
            found = true;
        }
    // A question about "you" or "me" takes no keyword answer, whatever row
    // answered.
    if ((Occurs(phrase, " ТЫ ") || Occurs(phrase, " Я ")) && Occurs(phrase, "?") && found) {
        choice.withdrawnRow = choice.entry;
        found = false;
    }
    if (!found && Occurs(phrase, "?")) {
        choice.kind = AnswerKind::Question;
        choice.entry = static_cast<std::size_t>(random.Draw(QuestionAnswerCount)) + 1;
        found = true;
    }
    if (!found) {
        choice.kind = AnswerKind::Statement;
        choice.entry = static_cast<std::size_t>(random.Draw(StatementAnswerCount)) + 1;
    }
    return choice;
}

}  // namespace tarabon::rule
