// The conversation loop of tarabon-console.
#pragma once

#include <string>

#include "Reply.h"
#include "Streams.h"

namespace tarabon::console {

struct SessionSettings {
    bool explain = false;
    bool greet = false;  // a person at a terminal: say hello, and goodbye at the end
    // Each explanation written out beside its answer, so that the two keep
    // their order where both streams reach one place; else both go in blocks.
    bool explainInStep = false;
    // Both streams reach the very same place: each explanation goes into the
    // output's own block after its answer, so the order holds without a
    // write for every line.
    bool explainIntoOutput = false;
};

struct SessionOutcome {
    enum class End { InputEnded, ReadFailed, WriteFailed, ExplainFailed, MemoryExhausted };
    End end = End::InputEnded;
    int error = 0;  // the errno value behind a failure
};

// One line for --explain: how the answer was chosen.
std::string Explanation(const AnswerChoice& choice);

// Answers every line of `in` on `out` until the input ends or a read or write
// fails; the first failure ends the run at once, with what was answered
// before it written out. Output is gathered while more input is in hand and
// written before the loop would wait for input. Expects the phrase base
// loaded and the random source seeded.
SessionOutcome RunSession(LineSource& in, BlockWriter& out, BlockWriter& err,
                          const SessionSettings& settings);

}  // namespace tarabon::console
