// The conversation loop of tarabon-console, over any pair of streams.
#pragma once

#include <iosfwd>
#include <string>

#include "Reply.h"

namespace tarabon::console {

struct SessionSettings {
    bool explain = false;
    bool interactive = false;  // greet and prompt: both ends are a terminal
};

// One line for --explain: how the answer was chosen.
std::string Explanation(const AnswerChoice& choice);

// Reads `in` line by line until its end and answers each line on `out`.
// Expects the phrase base loaded and the random source seeded.
void RunSession(std::istream& in, std::ostream& out, std::ostream& err, const SessionSettings& settings);

}  // namespace tarabon::console
