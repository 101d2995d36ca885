#include "ConsoleSession.h"

namespace tarabon::console {

namespace {

// Each line within 80 columns, so no word of it wraps on a standard terminal.
constexpr const char* kGreeting =
    "Тарабон слушает.\n"
    "Пишите по строке и нажимайте Enter; Ctrl+D заканчивает разговор.\n";
void WriteLine(BlockWriter& out, std::string_view line) {
    out.Append(line);
    out.Append("\n");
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
    using End = SessionOutcome::End;
    const auto failed = [](End end, const BlockWriter& writer) {
        return SessionOutcome{end, writer.Error()};
    };
    if (settings.greet) out.Append(kGreeting);
    std::string_view line;
    while (true) {
        // Before waiting for the next line, the answers so far must be out:
        // a program that talks to us line by line waits for them.
        if (!in.LineInHand() && !out.Flush()) return failed(End::WriteFailed, out);
        const LineSource::Result got = in.Next(line);
        if (got == LineSource::Result::End) break;
        if (got == LineSource::Result::Failed) {
            out.Flush();
            return {End::ReadFailed, in.Error()};
        }

        const ReplyLines reply = Reply(line);
        WriteLine(out, reply.PersonLine);
        WriteLine(out, reply.AnswerLine);
        if (out.Failed()) return failed(End::WriteFailed, out);
        if (settings.explain) {
            // Each explanation follows its answer, also when both streams
            // go to one place.
            WriteLine(err, Explanation(reply.Choice));
            if (!out.Flush()) return failed(End::WriteFailed, out);
            if (!err.Flush()) return failed(End::ExplainFailed, err);
        }
    }
    if (settings.greet) out.Append("\n");
    if (!out.Flush()) return failed(End::WriteFailed, out);
    return {};
}

}  // namespace tarabon::console
