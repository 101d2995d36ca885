#include "ConsoleSession.h"

#include <array>
#include <cerrno>
#include <new>
#include <optional>
#include <vector>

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

// Every answer line as the session writes it, from the line break that
// ends the person's line, with the next person's prefix after it: a say
// between two lines in hand is then two copies into the output block.
class AnswerLines {
public:
    // In the order of Slot, into one piece of memory.
    AnswerLines() {
        for (std::size_t entry = 1; entry <= FilledKeyRowCount; ++entry) Add({AnswerKind::Keyword, entry, 0});
        for (std::size_t entry = 1; entry <= QuestionAnswerCount; ++entry)
            Add({AnswerKind::Question, entry, 0});
        for (std::size_t entry = 1; entry <= StatementAnswerCount; ++entry)
            Add({AnswerKind::Statement, entry, 0});
    }
    // "\nТарабон: " and the answer and "\n", with "Человек: " after it
    // when `more` says another line follows.
    std::string_view Line(const AnswerChoice& choice, bool more) const {
        const std::size_t slot = Slot(choice);
        const std::size_t start = ends_[slot - 1];
        const std::size_t end = ends_[slot] - (more ? 0 : PersonPrefix.size());
        return std::string_view(text_.data() + start, end - start);
    }

private:
    static constexpr std::size_t kSlots = FilledKeyRowCount + QuestionAnswerCount + StatementAnswerCount;
    // 1..kSlots; ends_[0] is 0.
    static std::size_t Slot(const AnswerChoice& choice) {
        switch (choice.kind) {
            case AnswerKind::Keyword:
                return choice.entry;
            case AnswerKind::Question:
                return FilledKeyRowCount + choice.entry;
            case AnswerKind::Statement:
                break;
        }
        return FilledKeyRowCount + QuestionAnswerCount + choice.entry;
    }
    void Add(const AnswerChoice& choice) {
        text_ += kBetween;
        text_ += AnswerText(choice);
        text_ += '\n';
        text_ += PersonPrefix;
        ends_[Slot(choice)] = text_.size();
    }
    std::string text_;
    std::array<std::size_t, kSlots + 1> ends_{};
};

// Each explanation line made once, but those of a withdrawn row, which
// name the row too.
class ExplanationLines {
public:
    ExplanationLines() {
        for (std::size_t entry = 1; entry <= FilledKeyRowCount; ++entry)
            keyword_[entry] = Explanation({AnswerKind::Keyword, entry, 0}) + '\n';
        for (std::size_t entry = 1; entry <= QuestionAnswerCount; ++entry)
            question_[entry] = Explanation({AnswerKind::Question, entry, 0}) + '\n';
        for (std::size_t entry = 1; entry <= StatementAnswerCount; ++entry)
            statement_[entry] = Explanation({AnswerKind::Statement, entry, 0}) + '\n';
    }
    void Append(const AnswerChoice& choice, BlockWriter& to) const {
        switch (choice.kind) {
            case AnswerKind::Keyword:
                return to.Append(keyword_[choice.entry]);
            case AnswerKind::Question:
                if (choice.withdrawnRow == 0) return to.Append(question_[choice.entry]);
                to.Append(Explanation(choice));
                return to.Append('\n');
            case AnswerKind::Statement:
                break;
        }
        to.Append(statement_[choice.entry]);
    }

private:
    std::array<std::string, FilledKeyRowCount + 1> keyword_;
    std::array<std::string, QuestionAnswerCount + 1> question_;
    std::array<std::string, StatementAnswerCount + 1> statement_;
};

SessionOutcome Converse(LineSource& in, BlockWriter& out, BlockWriter& err, const SessionSettings& settings) {
    using End = SessionOutcome::End;
    const auto failed = [](End end, const BlockWriter& writer) {
        return SessionOutcome{end, writer.Error()};
    };
    if (settings.greet) out.Append(kGreeting);
    RandomSource& random = Random();
    const KeywordMatcher& matcher = LoadedKeywords();
    const AnswerLines answers;
    BlockWriter& explained = settings.explainIntoOutput ? out : err;
    std::optional<ExplanationLines> explanations;
    if (settings.explain) explanations.emplace();
    // Where explanations go between the says, the next person's prefix
    // must wait for its own line; else it goes with the answer before.
    bool prefixed = false;  // the person's prefix of the next line is written
    const auto say = [&](std::string_view line, const KeywordMatches& matches, bool more) {
        const AnswerChoice choice = ChooseAnswer(matches, random);
        if (!prefixed) out.Append(PersonPrefix);
        out.Append(line);
        prefixed = more && !settings.explain;
        out.Append(answers.Line(choice, prefixed));
        if (settings.explain) explanations->Append(choice, explained);
    };
    // The lines of a block are found by the same walk that matches them, a
    // batch at a time; each is then answered in turn, as one by one.
    // Large enough for the walk's four lanes to take parts of 4 KiB each.
    std::vector<LineFound> found(16 * 1024);
    while (true) {
        // Before waiting for the next line, the answers so far must be out:
        // a program that talks to us line by line waits for them.
        if (!in.LineInHand()) {
            if (!out.Flush()) return failed(End::WriteFailed, out);
            if (!err.Flush()) return failed(End::ExplainFailed, err);
        }
        std::string_view block;
        bool oneLine = false;
        const LineSource::Result got = in.NextBlock(block, oneLine);
        if (got == LineSource::Result::End) break;
        if (got == LineSource::Result::Failed) return {End::ReadFailed, in.Error()};

        while (!block.empty()) {
            std::size_t count = 1;
            if (oneLine)
                found[0] = {block.data() + block.size(), matcher.Find(block)};
            else
                count = matcher.FindLines(block, found.data(), found.size());
            const char* at = block.data();
            const char* const blockEnd = at + block.size();
            if (!settings.explain && !oneLine) {
                // Each answer line carries the next person's prefix while the
                // block goes on: a say is two copies, a failure is seen at the
                // batch's end, as nothing is written after one.
                if (!prefixed) out.Append(PersonPrefix);
                for (std::size_t i = 0; i < count; ++i) {
                    const char* const end = found[i].end;
                    const char* const lineEnd = end > at && end[-1] == '\r' ? end - 1 : end;
                    const AnswerChoice choice = ChooseAnswer(found[i].matches, random);
                    const std::string_view line(at, static_cast<std::size_t>(lineEnd - at));
                    at = end + 1;
                    out.Append(line, answers.Line(choice, at != blockEnd));
                }
                prefixed = at != blockEnd;
                if (out.Failed()) return failed(End::WriteFailed, out);
                block = std::string_view(at, static_cast<std::size_t>(blockEnd - at));
                continue;
            }
            for (std::size_t i = 0; i < count; ++i) {
                const char* const end = found[i].end;
                // One CR before the LF belongs to the line break.
                const char* const lineEnd = !oneLine && end > at && end[-1] == '\r' ? end - 1 : end;
                const std::string_view line(at, static_cast<std::size_t>(lineEnd - at));
                at = oneLine ? end : end + 1;
                say(line, found[i].matches, at != blockEnd);
                if (out.Failed()) return failed(End::WriteFailed, out);
                if (!settings.explain) continue;
                if (settings.explainInStep && !settings.explainIntoOutput) {
                    if (!out.Flush()) return failed(End::WriteFailed, out);
                    if (!err.Flush()) return failed(End::ExplainFailed, err);
                }
                if (err.Failed()) return failed(End::ExplainFailed, err);
            }
            block = std::string_view(at, static_cast<std::size_t>(blockEnd - at));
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
