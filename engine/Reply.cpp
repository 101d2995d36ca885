#include "Reply.h"

#include <algorithm>
#include <functional>

#include "UpperCase.h"

namespace tarabon {

std::string Phrase;
std::string Answer;

namespace {
constexpr std::string_view kYou = " ТЫ ";
constexpr std::string_view kI = " Я ";
constexpr std::string_view kQuestionMark = "?";
}  // namespace

bool Contains(std::string_view haystack, std::string_view needle) {
    if (needle.empty() || needle.size() > haystack.size()) return false;
    // Nearly every Cyrillic letter starts with the same byte, so a plain find
    // stops at every other byte; on long lines skipping ahead pays for the
    // searcher's table.
    constexpr std::size_t kSkipSearchFrom = 64;
    if (haystack.size() < kSkipSearchFrom) return haystack.find(needle) != std::string_view::npos;
    const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
    return std::search(haystack.begin(), haystack.end(), searcher) != haystack.end();
}

AnswerChoice ChooseAnswer(std::string_view phrase, const PhraseTable<KeyRowCount>& keyWords,
                          RandomSource& random) {
    AnswerChoice choice;
    bool found = false;
    for (std::size_t row = 1; row <= FilledKeyRowCount; ++row) {
        if (Contains(phrase, keyWords[row])) {
            choice = {AnswerKind::Keyword, row, 0};
            found = true;
            break;
        }
    }

    const bool question = Contains(phrase, kQuestionMark);
    // A question about "you" or "me" gets a universal answer, whatever row matched.
    if (found && question && (Contains(phrase, kYou) || Contains(phrase, kI))) {
        choice.withdrawnRow = choice.entry;
        found = false;
    }
    if (found) return choice;

    if (question) {
        choice.kind = AnswerKind::Question;
        choice.entry = static_cast<std::size_t>(random.Draw(QuestionAnswerCount)) + 1;
    } else {
        choice.kind = AnswerKind::Statement;
        choice.entry = static_cast<std::size_t>(random.Draw(StatementAnswerCount)) + 1;
    }
    return choice;
}

const std::string& AnswerText(const AnswerChoice& choice) {
    switch (choice.kind) {
        case AnswerKind::Keyword:
            return KeyAnswers[choice.entry];
        case AnswerKind::Question:
            return QuestionAnswers[choice.entry];
        case AnswerKind::Statement:
            break;
    }
    return StatementAnswers[choice.entry];
}

ReplyLines Reply(std::string_view text, RandomSource& random) {
    ReplyLines lines;
    lines.PersonLine.reserve(PersonPrefix.size() + text.size());
    lines.PersonLine.append(PersonPrefix).append(text);

    Phrase.clear();
    AppendUpperCased(Phrase, text);

    lines.Choice = ChooseAnswer(Phrase, KeyWords, random);
    Answer = AnswerText(lines.Choice);

    lines.AnswerLine.reserve(AnswerPrefix.size() + Answer.size());
    lines.AnswerLine.append(AnswerPrefix).append(Answer);
    return lines;
}

ReplyLines Reply(std::string_view text) { return Reply(text, Random()); }

}  // namespace tarabon
