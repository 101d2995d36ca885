// The reply rule spelt out step by step, the plain slow way, apart from the
// engine's code: one byte search per text over an upper-cased copy made
// character by character. The engine's fast paths must agree with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "KeywordMatcher.h"
#include "PhraseBase.h"
#include "Reply.h"

namespace tarabon::test {

// An empty text occurs nowhere, and nothing occurs in the empty phrase.
inline bool Occurs(std::string_view phrase, std::string_view text) {
    return !text.empty() && phrase.find(text) != std::string_view::npos;
}

// а..я raised to А..Я where a two-byte character decodes to one of them;
// every other byte as it is.
inline std::string RaisedOneByOne(std::string_view text) {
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

inline KeywordMatches SearchedOneByOne(std::string_view phrase) {
    KeywordMatches expected;
    for (std::size_t row = 1; row <= FilledKeyRowCount; ++row)
        if (Occurs(phrase, KeyWords[row])) expected.rows |= std::uint32_t{1} << (row - 1);
    expected.question = Occurs(phrase, "?");
    expected.aboutYou = Occurs(phrase, " ТЫ ");
    expected.aboutMe = Occurs(phrase, " Я ");
    return expected;
}

// What the rule decides for a typed line: the kind of answer, the keyword
// row that stands or was withdrawn.
struct RuleOutcome {
    AnswerKind kind = AnswerKind::Statement;
    std::size_t row = 0;        // the keyword row, for a keyword answer
    std::size_t withdrawn = 0;  // the row the question rule withdrew
};

inline RuleOutcome ByTheRule(std::string_view typed) {
    const std::string phrase = RaisedOneByOne(typed);
    RuleOutcome outcome;
    bool found = false;
    for (std::size_t row = 1; row <= FilledKeyRowCount && !found; ++row)
        if (Occurs(phrase, KeyWords[row])) {
            outcome.row = row;
            found = true;
        }
    if ((Occurs(phrase, " ТЫ ") || Occurs(phrase, " Я ")) && Occurs(phrase, "?")) {
        if (found) outcome.withdrawn = outcome.row;
        found = false;
    }
    if (found) {
        outcome.kind = AnswerKind::Keyword;
        return outcome;
    }
    outcome.row = 0;
    outcome.kind = Occurs(phrase, "?") ? AnswerKind::Question : AnswerKind::Statement;
    return outcome;
}

}  // namespace tarabon::test
