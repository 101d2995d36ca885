#include "ConsoleSession.h"

#include <cerrno>
#include <new>

namespace tarabon::console {

namespace {

// Each line within 80 columns, so no word of it wraps on a standard terminal.
// The keys named are the platform's end of input.
#ifdef _WIN32
constexpr std::string_view kGreeting =
    "Тарабон слушает.\n"
    "Пишите по строке и нажимайте Enter; Ctrl+Z и Enter заканчивают разговор.\n";
#else
constexpr std::string_view kGreeting =
    "Тарабон слушает.\n"
    "Пишите по строке и нажимайте Enter; Ctrl+D заканчивает разговор.\n";
#endif

// The end of the person's line and the start of the answer line, in one piece.
constexpr std::string_view kBetween = "\nТарабон: ";
static_assert(kBetween.substr(1) == AnswerPrefix);

// Both lines of a say, written straight into the output block.
void WriteSay(BlockWriter& out, std::string_view line, const AnswerChoice& choice) {
    out.Append(PersonPrefix);
    out.Append(line);
    out.Append(kBetween);
    out.Append(AnswerText(choice));
    out.Append('\n');
}

SessionOutcome Converse(LineSource& in, BlockWriter& out, BlockWriter& err, const SessionSettings& settings) {
    using End = SessionOutcome::End;
    const auto failed = [](End end, const BlockWriter& writer) {
        return SessionOutcome{end, writer.Error()};
    };
    if (settings.greet) out.Append(kGreeting);
    std::string_view line;
    while (true) {
        // Before waiting for the next line, the answers so far must be out:
        // a program that talks to us line by line waits for them.
        if (!in.LineInHand()) {
            if (!out.Flush()) return failed(End::WriteFailed, out);
            if (!err.Flush()) return failed(End::ExplainFailed, err);
        }
        const LineSource::Result got = in.Next(line);
        if (got == LineSource::Result::End) break;
        if (got == LineSource::Result::Failed) return {End::ReadFailed, in.Error()};

        const AnswerChoice choice = ChooseReply(line, Random());
        WriteSay(out, line, choice);
        if (out.Failed()) return failed(End::WriteFailed, out);
        if (settings.explain) {
            err.Append(Explanation(choice));
            err.Append('\n');
            if (settings.explainInStep) {
                if (!out.Flush()) return failed(End::WriteFailed, out);
                if (!err.Flush()) return failed(End::ExplainFailed, err);
            }
            if (err.Failed()) return failed(End::ExplainFailed, err);
        }
    }
    if (settings.greet) out.Append('\n');
    if (!out.Finish()) return failed(End::WriteFailed, out);
    if (!err.Finish()) return failed(End::ExplainFailed, err);
    return {};
}

}  // namespace

std::string Explanation(const AnswerChoice& choice) {
    const std::string entry = std::to_string(choice.entry);
    switch (choice.kind) {
        case AnswerKind::Keyword:
            return "keyword row " + entry + " \"" + KeyWords[choice.entry] + "\"";
        case AnswerKind::Question: {
            std::string text = "question answer " + entry;
            if (choice.withdrawnRow != 0)
                text += ", keyword row " + std::to_string(choice.withdrawnRow) + " \"" +
                        KeyWords[choice.withdrawnRow] + "\" withdrawn by the question rule";
            return text;
        }
        case AnswerKind::Statement:
            break;
    }
    return "statement answer " + entry;
}

SessionOutcome RunSession(LineSource& in, BlockWriter& out, BlockWriter& err,
                          const SessionSettings& settings) {
    SessionOutcome outcome;
    try {
        outcome = Converse(in, out, err, settings);
    } catch (const std::bad_alloc&) {
        outcome = {SessionOutcome::End::MemoryExhausted, ENOMEM};
    }
    // Whatever ended the run, what was answered before it goes out.
    if (outcome.end != SessionOutcome::End::InputEnded) {
        out.Finish();
        err.Finish();
    }
    return outcome;
}

}  // namespace tarabon::console
