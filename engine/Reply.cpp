#include "Reply.h"

#include "KeywordMatcher.h"
#include "UpperCase.h"

namespace tarabon {

std::string Phrase;
std::string Answer;

bool Contains(std::string_view haystack, std::string_view needle) {
    return !needle.empty() && haystack.find(needle) != std::string_view::npos;
}

AnswerChoice ChooseAnswer(const KeywordMatches& matches, RandomSource& random) {
    AnswerChoice choice;
    const std::size_t row = matches.FirstRow();
    // A question about "you" or "me" gets a universal answer, whatever row matched.
    if (row != 0 && matches.question && (matches.aboutYou || matches.aboutMe)) choice.withdrawnRow = row;
    if (row != 0 && choice.withdrawnRow == 0) return {AnswerKind::Keyword, row, 0};

    if (matches.question) {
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
    lines.Choice = ChooseAnswer(LoadedKeywords().Find(Phrase), random);
    Answer = AnswerText(lines.Choice);

    lines.AnswerLine.reserve(AnswerPrefix.size() + Answer.size());
    lines.AnswerLine.append(AnswerPrefix).append(Answer);
    return lines;
}

ReplyLines Reply(std::string_view text) { return Reply(text, Random()); }

}  // namespace tarabon
