#include "Reply.h"

#include "KeywordMatcher.h"
#include "UpperCase.h"

namespace tarabon {

std::string Phrase;
std::string Answer;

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

AnswerChoice ChooseReply(std::string_view text, RandomSource& random) {
    return ChooseAnswer(LoadedKeywords().Find(text), random);
}

void ChooseReplies(const std::string_view* texts, std::size_t count, AnswerChoice* choices,
                   RandomSource& random) {
    const KeywordMatcher& matcher = LoadedKeywords();
    for (std::size_t i = 0; i < count; ++i) choices[i] = ChooseAnswer(matcher.Find(texts[i]), random);
}

namespace {
// `prefix` followed by `text`, made in one allocation.
std::string Joined(std::string_view prefix, std::string_view text) {
    std::string line(prefix.size() + text.size(), '\0');
    prefix.copy(line.data(), prefix.size());
    text.copy(line.data() + prefix.size(), text.size());
    return line;
}
}  // namespace

ReplyLines Reply(std::string_view text, RandomSource& random) {
    ReplyLines lines;
    lines.PersonLine = Joined(PersonPrefix, text);

    Phrase.clear();
    AppendUpperCased(Phrase, text);
    // The matcher raises а..я as it reads; the typed line and Phrase give the
    // same matches.
    lines.Choice = ChooseReply(text, random);
    Answer = AnswerText(lines.Choice);

    lines.AnswerLine = Joined(AnswerPrefix, Answer);
    return lines;
}

ReplyLines Reply(std::string_view text) { return Reply(text, Random()); }

}  // namespace tarabon
