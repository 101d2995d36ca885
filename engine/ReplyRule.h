// The reply rule stated plainly, step by step, the slow way: one byte
// search per text over an upper-cased copy made character by character.
// This is what the rule is; KeywordMatcher, UpperCase and ChooseAnswer are
// its fast paths, and they are tested and fuzzed against it. The program
// itself never calls it.
#pragma once

#include <string>
#include <string_view>

#include "KeywordMatcher.h"
#include "RandomSource.h"
#include "Reply.h"

namespace tarabon::rule {

// Whether `text` occurs in `phrase`. An empty text occurs nowhere, and
// nothing occurs in the empty phrase.
bool Occurs(std::string_view phrase, std::string_view text);

// `text` with а..я raised to А..Я wherever two bytes decode to one of them;
// every other byte as it is.
std::string Raised(std::string_view text);

// What an upper-cased phrase holds: every keyword row in it, "?", " ТЫ "
// and " Я ".
KeywordMatches Searched(std::string_view phrase);

// The answer to a typed line: the first keyword row that occurs in it,
// unless it is a question about "you" or "me" (then that row is withdrawn);
// otherwise one draw from the question answers for a line with "?", from
// the statement answers for any other.
AnswerChoice Answered(std::string_view typed, RandomSource& random);

}  // namespace tarabon::rule
