#include "ConsoleSession.h"

#include <istream>
#include <ostream>

namespace tarabon::console {

namespace {

constexpr const char* kGreeting =
    "Тарабон слушает. Пишите по строке и нажимайте Enter; Ctrl+D заканчивает разговор.\n";
constexpr const char* kPrompt = "> ";

void WriteLine(std::ostream& out, const std::string& line) {
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.put('\n');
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

void RunSession(std::istream& in, std::ostream& out, std::ostream& err, const SessionSettings& settings) {
    if (settings.interactive) out << kGreeting;
    std::string line;
    while (true) {
        if (settings.interactive) out << kPrompt << std::flush;
        if (!std::getline(in, line)) break;
        // The line ended at LF unless the input ended first; one CR before
        // that LF belongs to the line break, not to the line.
        if (!in.eof() && !line.empty() && line.back() == '\r') line.pop_back();

        const ReplyLines reply = Reply(line);
        WriteLine(out, reply.PersonLine);
        WriteLine(out, reply.AnswerLine);
        out.flush();
        if (settings.explain) {
            WriteLine(err, Explanation(reply.Choice));
            err.flush();
        }
    }
    if (settings.interactive) out << '\n' << std::flush;
}

}  // namespace tarabon::console
