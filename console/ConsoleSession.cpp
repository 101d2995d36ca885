#include "ConsoleSession.h"

#include <array>
#include <cerrno>
#include <new>
#include <optional>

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
        const std::size_t end = ends_[slot] - (more ? 0 : PersonPrefix.size());
        return std::string_view(text_).substr(ends_[slot - 1], end - ends_[slot - 1]);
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
    // Lines in hand are answered together: one call chooses for them all,
    // then each is written in turn, as one by one.
    constexpr std::size_t kBatch = 64;
    std::array<std::string_view, kBatch> lines;
    std::array<AnswerChoice, kBatch> choices;
    RandomSource& random = Random();
    const AnswerLines answers;
    BlockWriter& explained = settings.explainIntoOutput ? out : err;
    std::optional<ExplanationLines> explanations;
    if (settings.explain) explanations.emplace();
    while (true) {
        // Before waiting for the next line, the answers so far must be out:
        // a program that talks to us line by line waits for them.
        if (!in.LineInHand()) {
            if (!out.Flush()) return failed(End::WriteFailed, out);
            if (!err.Flush()) return failed(End::ExplainFailed, err);
        }
        std::size_t count = 0;
        const LineSource::Result got = in.NextLines(lines.data(), kBatch, count);
        if (got == LineSource::Result::End) break;
        if (got == LineSource::Result::Failed) return {End::ReadFailed, in.Error()};

        ChooseReplies(lines.data(), count, choices.data(), random);
        out.Append(PersonPrefix);
        for (std::size_t i = 0; i < count; ++i) {
            // Where explanations go between the says, the next person's
            // prefix must wait for its own line.
            out.Append(lines[i]);
            out.Append(answers.Line(choices[i], !settings.explain && i + 1 < count));
            if (out.Failed()) return failed(End::WriteFailed, out);
            if (!settings.explain) continue;
            explanations->Append(choices[i], explained);
            if (settings.explainInStep && !settings.explainIntoOutput) {
                if (!out.Flush()) return failed(End::WriteFailed, out);
                if (!err.Flush()) return failed(End::ExplainFailed, err);
            }
            if (err.Failed()) return failed(End::ExplainFailed, err);
            if (i + 1 < count) out.Append(PersonPrefix);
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
