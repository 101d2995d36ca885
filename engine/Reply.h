// Turning one typed line into the person's line and the answer line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "KeywordMatcher.h"
#include "PhraseBase.h"
#include "RandomSource.h"

namespace tarabon {

inline constexpr std::string_view PersonPrefix = "Человек: ";
inline constexpr std::string_view AnswerPrefix = "Тарабон: ";

enum class AnswerKind { Keyword, Question, Statement };

// How an answer was chosen. Rows 3 and 5 (and 18 and 19) share a text, so
// the row number is the only sure sign of which row won.
struct AnswerChoice {
    AnswerKind kind = AnswerKind::Statement;
    std::size_t entry = 0;         // keyword row, or entry of the answer table
    std::size_t withdrawnRow = 0;  // row the question rule withdrew; 0 if none

    bool operator==(const AnswerChoice&) const = default;
};

// The decision alone, from what the upper-cased line holds. Draws from
// `random` at most once, and not at all when a keyword answer stands.
// Inline: the console makes it for every line of a block in turn.
inline AnswerChoice ChooseAnswer(const KeywordMatches& matches, RandomSource& random) {
    const std::size_t row = matches.FirstRow();
    // A question about "you" or "me" gets a universal answer, whatever row
    // matched. Worked out without a branch on each part: which of them a
    // line holds is as good as random, and only the draw needs one.
    const bool aboutUs = matches.question & (matches.aboutYou | matches.aboutMe);
    if ((row != 0) & !aboutUs) return {AnswerKind::Keyword, row, 0};
    const std::size_t withdrawn = aboutUs ? row : 0;
    const bool question = matches.question;
    const int entries =
        question ? static_cast<int>(QuestionAnswerCount) : static_cast<int>(StatementAnswerCount);
    const auto entry = static_cast<std::size_t>(random.Draw(entries)) + 1;
    return {question ? AnswerKind::Question : AnswerKind::Statement, entry, withdrawn};
}

// The phrase base's text for a choice.
const std::string& AnswerText(const AnswerChoice& choice);

// The choice for a typed line, read from the line itself: no copy of it is
// made, and Phrase and Answer are left alone. What Reply chooses, without
// the lines built around it.
AnswerChoice ChooseReply(std::string_view text, RandomSource& random);

// ChooseReply for each of `count` lines in turn, into `choices`: the same
// choices from the same draws, the lines matched side by side.
void ChooseReplies(const std::string_view* texts, std::size_t count, AnswerChoice* choices,
                   RandomSource& random);

struct ReplyLines {
    std::string PersonLine;
    std::string AnswerLine;
    AnswerChoice Choice;
};

// The upper-cased copy of the last line given to Reply, and its answer.
extern std::string Phrase;
extern std::string Answer;

// Expects LoadPhraseBase to have run. Sets Phrase and Answer.
ReplyLines Reply(std::string_view text, RandomSource& random);
ReplyLines Reply(std::string_view text);

}  // namespace tarabon
