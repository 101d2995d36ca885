// Random lines of the pieces that matter to the rule, short and long, typed
// in any case, with bytes that are not UTF-8: Reply and ChooseReply agree
// with the rule as stated, line for line, draw for draw.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "PhraseBase.h"
#include "Reply.h"
#include "ReplyRule.h"
#include "TypedLines.h"

namespace tarabon {
namespace {

std::vector<std::string> Pieces() {
    std::vector<std::string> pieces = {
        " ",        "  ",   "?",
        " ты ",     " Ты ", " ТЫ ",
        " я ",      " Я ",  "ё",
        "Ё",        "е",    "Е",
        "ж",        "Ж",    "а",
        "я",        "п",    "р",
        "ъ",        "x",    "Hi",
        "123",      ",",    "!",
        "\xD0",     "\xD1", "\x80",
        "\xB0",     "\x8F", "\xFF",
        "\xD1\x91", "\t",   std::string(1, '\0'),
        "日本",     "🙂", "привет",
        "ПрИвЕт",
    };
    // Every keyword, in capitals, in small letters, and cut short by a letter.
    for (std::size_t row = 1; row <= FilledKeyRowCount; ++row) {
        const std::string& keyword = KeyWords[row];
        pieces.push_back(keyword);
        pieces.push_back(Lowered(keyword));
        if (keyword.size() > 2) pieces.push_back(keyword.substr(0, keyword.size() - 2));
    }
    return pieces;
}

TEST(RandomLinesTest, ReplyAgreesWithTheRuleAsStated) {
    LoadPhraseBase();
    const std::vector<std::string> pieces = Pieces();
    std::mt19937 pick(20261222);
    RandomSource replying, choosing, ruling;
    replying.Seed(99);
    choosing.Seed(99);
    ruling.Seed(99);
    for (int n = 0; n < 20000; ++n) {
        // Mostly short lines; one in fifty long enough to be cut into parts.
        const std::size_t count = pick() % 50 == 0 ? 100 + pick() % 600 : pick() % 12;
        std::string typed;
        for (std::size_t i = 0; i < count; ++i) typed += pieces[pick() % pieces.size()];

        const AnswerChoice expected = rule::Answered(typed, ruling);
        const ReplyLines reply = Reply(typed, replying);
        const AnswerChoice chosen = ChooseReply(typed, choosing);

        ASSERT_EQ(reply.Choice, expected) << typed;
        ASSERT_EQ(replying.DrawCount(), ruling.DrawCount()) << typed;
        ASSERT_EQ(Phrase, rule::Raised(typed)) << typed;
        ASSERT_EQ(Answer, AnswerText(reply.Choice));
        ASSERT_EQ(reply.PersonLine, std::string(PersonPrefix) + typed);
        ASSERT_EQ(reply.AnswerLine, std::string(AnswerPrefix) + Answer);
        // The choice alone, from the same draws, is the same choice.
        ASSERT_EQ(chosen, reply.Choice) << typed;
    }
}

// Lines answered together, as the console answers the lines it has in hand,
// get the choices they get one by one, from the same draws.
TEST(RandomLinesTest, LinesChosenTogetherGetTheirOwnChoices) {
    LoadPhraseBase();
    const std::vector<std::string> pieces = Pieces();
    std::mt19937 pick(20261224);
    RandomSource together, alone;
    together.Seed(7);
    alone.Seed(7);
    for (int batch = 0; batch < 500; ++batch) {
        std::vector<std::string> typed(pick() % 80);
        for (std::string& line : typed) {
            const std::size_t count = pick() % 30 == 0 ? 100 + pick() % 300 : pick() % 12;
            for (std::size_t i = 0; i < count; ++i) line += pieces[pick() % pieces.size()];
        }
        const std::vector<std::string_view> views(typed.begin(), typed.end());
        std::vector<AnswerChoice> chosen(typed.size());
        ChooseReplies(views.data(), views.size(), chosen.data(), together);
        for (std::size_t i = 0; i < typed.size(); ++i) {
            const AnswerChoice expected = ChooseReply(typed[i], alone);
            ASSERT_EQ(chosen[i], expected) << typed[i];
        }
        ASSERT_EQ(together.DrawCount(), alone.DrawCount());
    }
}

}  // namespace
}  // namespace tarabon
