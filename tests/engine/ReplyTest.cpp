/*
 * Feeds typed lines to Reply and checks the full result: the choice, both printed lines, the
 * globals Phrase and Answer, and the number of random draws. The lowest matching keyword row wins
 * and costs no draw. A question mark together with " ТЫ " or " Я " withdraws that match, and the
 * answer is then drawn from the question table. Without a keyword answer, a question mark leads to
 * the question table and its absence to the statement table, at one draw each. Reply overwrites
 * Phrase and Answer on each call, so they are read before the next one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "KeywordMatcher.h"
#include "PhraseBase.h"
#include "Reply.h"

namespace tarabon {
namespace {

class ReplyTest : public ::testing::Test {
protected:
    // The fixed seed makes the drawn answers the same on every run, which the limits of the spread
    // test depend on.
    void SetUp() override {
        LoadPhraseBase();
        random.Seed(12345);
    }
    RandomSource random;
};

struct RuleCase {
    const char* name;  // the test's own name
    std::string typed;
    AnswerKind kind;
    // Stays 0 for the other kinds: their entry is drawn at random, so the test checks only its
    // range.
    std::size_t row;        // the keyword row for a keyword answer
    std::size_t withdrawn;  // the row the question rule withdrew, 0 if none
};

// The guillemets make an empty line and blanks at the edges visible in a failure message.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << "«" << c.typed << "»"; }

class ReplyRuleTest : public ReplyTest, public ::testing::WithParamInterface<RuleCase> {};

constexpr AnswerKind K = AnswerKind::Keyword;
constexpr AnswerKind Q = AnswerKind::Question;
constexpr AnswerKind S = AnswerKind::Statement;

// Take "Привет, ты меня понимаешь?": rows 7, 9 and 28 all match, row 7 comes first, and the
// question mark with " ТЫ " withdraws it. Rows 9 and 28 do not step in; the question table
// answers. In "Ты живешь?" no blank stands before the word, so the rule does not apply and row 13
// keeps its match. "Где ты живёшь" misses row 13 because ё is not е, and falls to row 28.
const RuleCase kRuleCases[] = {
    {"Empty", "", S, 0, 0},
    {"Privet", "Привет!", K, 9, 0},
    {"PrivetInCapitals", "ПРИВЕТ", K, 9, 0},
    {"PrivetInSmallLetters", "привет", K, 9, 0},
    {"PrivetInMixedCase", "ПрИвЕт", K, 9, 0},
    // Row order, not position in the line, decides.
    {"RowOrderNotPlaceDecides", "Спасибо, привет", K, 9, 0},
    {"RowSevenBeforeRowTwentyEight", "Привет, ты меня понимаешь", K, 7, 0},
    {"DavayPogovorim", "Давай поговорим", K, 23, 0},
    {"DobryDen", "Добрый день", K, 10, 0},
    {"ZdravstvuyBeforeDobryDen", "Здравствуй, добрый день", K, 8, 0},
    // Blanks inside keywords match blanks only.
    {"IliBetweenBlanks", "Чай или кофе", K, 14, 0},
    {"IliAtTheStart", "Или нет", S, 0, 0},
    {"KtoTyWithABlankAfter", "Кто ты такой", K, 11, 0},
    {"KtoTyAtTheEnd", "Кто ты", S, 0, 0},
    {"TyAtTheStart", "Ты кто", S, 0, 0},
    {"ChtoTwoBlanksTakoe", "Что  такое любовь?", K, 20, 0},
    {"ChtoOneBlankTakoe", "Что такое любовь?", Q, 0, 0},
    // The question rule withdraws a match from any row.
    {"KtoTyTakoyQuestion", "Кто ты такой?", Q, 0, 11},
    {"GdeZhivesh", "Где живешь?", K, 13, 0},
    {"GdeTyZhivesh", "Где ты живешь", K, 13, 0},
    {"GdeTyZhiveshQuestion", "Где ты живешь?", Q, 0, 13},
    {"Pochemu", "Почему?", K, 16, 0},
    {"PochemuYaZdes", "Почему я здесь", K, 16, 0},
    {"PochemuYaZdesQuestion", "Почему я здесь?", Q, 0, 16},
    {"PrivetTyQuestion", "Привет, ты меня понимаешь?", Q, 0, 7},
    {"TyPrav", "Мне кажется, ты прав", K, 28, 0},
    {"TyPravQuestion", "Мне кажется, ты прав?", Q, 0, 28},
    {"AYaQuestion", "А я ?", Q, 0, 29},
    {"RowOneWithdrawn", "А ты знаешь, как тебя зовут?", Q, 0, 1},
    {"RowTwoWithdrawn", "А ты как дела?", Q, 0, 2},
    // Keywords with a question mark of their own.
    {"KakTebyaZovut", "Как тебя зовут?", K, 1, 0},
    {"KakDela", "Как дела?", K, 2, 0},
    {"KakTebyaZovutWithoutQuestionMark", "Как тебя зовут", S, 0, 0},
    {"KakTebyaZovutBlankQuestionMark", "Как тебя зовут ?", Q, 0, 0},
    // ё is neither raised nor taken for е; Latin letters are not raised.
    {"YoIsNotYe", "Где ты живёшь", K, 28, 0},
    {"LatinHello", "Hello", S, 0, 0},
    {"LatinPrivet", "privet", S, 0, 0},
    {"QuestionMarkMidLine", "Ну? Ладно.", Q, 0, 0},
    // The rule needs the blanks on both sides: no question rule here.
    {"TyAtTheStartOfAQuestion", "Ты живешь?", K, 13, 0},
    {"TyAtTheEndOfAQuestion", "Живешь, ты?", K, 13, 0},
    {"PrivetBetweenBlanks", "  привет  ", K, 9, 0},
};

INSTANTIATE_TEST_SUITE_P(Lines, ReplyRuleTest, ::testing::ValuesIn(kRuleCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(ReplyRuleTest, ChoosesTheRightRowOrTable) {
    const RuleCase& c = GetParam();
    // Compared as a difference below, so the test does not depend on the count starting at zero.
    const auto drawsBefore = random.DrawCount();
    const ReplyLines reply = Reply(c.typed, random);

    EXPECT_EQ(reply.Choice.kind, c.kind);
    EXPECT_EQ(reply.Choice.withdrawnRow, c.withdrawn);
    EXPECT_EQ(reply.PersonLine, std::string(PersonPrefix) + c.typed);
    EXPECT_EQ(reply.AnswerLine, std::string(AnswerPrefix) + Answer);
    // Raising keeps the byte count because small and capital Cyrillic letters both take two bytes:
    // р is D1 80 and Р is D0 A0.
    EXPECT_EQ(Phrase.size(), c.typed.size());
    switch (c.kind) {
        case AnswerKind::Keyword:
            EXPECT_EQ(reply.Choice.entry, c.row);
            EXPECT_EQ(Answer, KeyAnswers[c.row]);
            EXPECT_EQ(random.DrawCount(), drawsBefore) << "a keyword answer takes no draw";
            break;
        case AnswerKind::Question:
            // These are ASSERTs because the entry serves as an index right after, and an index
            // outside the table throws.
            ASSERT_GE(reply.Choice.entry, 1u);
            ASSERT_LE(reply.Choice.entry, 20u);
            EXPECT_EQ(Answer, QuestionAnswers[reply.Choice.entry]);
            EXPECT_EQ(random.DrawCount(), drawsBefore + 1);
            break;
        case AnswerKind::Statement:
            ASSERT_GE(reply.Choice.entry, 1u);
            ASSERT_LE(reply.Choice.entry, 100u);
            EXPECT_EQ(Answer, StatementAnswers[reply.Choice.entry]);
            EXPECT_EQ(random.DrawCount(), drawsBefore + 1);
            break;
    }
}

// One line traced through every stage: it is raised to "ПРИВЕТ!", row 9 is found inside it, and
// that row's answer is put after the prefix.
TEST_F(ReplyTest, TheRoadOfOneLine) {
    const ReplyLines reply = Reply("Привет!", random);
    EXPECT_EQ(reply.PersonLine, "Человек: Привет!");
    EXPECT_EQ(Phrase, "ПРИВЕТ!");
    EXPECT_EQ(reply.AnswerLine, "Тарабон: Очень приятно Вас видеть.");
}

TEST_F(ReplyTest, PersonsLineKeepsTheTypingExactly) {
    const std::vector<std::string> lines = {"", "привет", "  два  пробела  ", "\tтаб\x01", "ёЁ Hi!"};
    for (const auto& typed : lines) {
        const ReplyLines reply = Reply(typed, random);
        EXPECT_EQ(reply.PersonLine, "Человек: " + typed);
    }
    EXPECT_EQ(Reply("", random).PersonLine, "Человек: ");
    // Reads what the Reply call just above left in the global, so no other call may come between
    // them.
    EXPECT_TRUE(Phrase.empty());
}

// The long line goes first on purpose: if the phrase were overwritten without being cut, its tail
// would still follow "ДА".
TEST_F(ReplyTest, PhraseIsBuiltAnewOnEveryCall) {
    Reply("очень длинная строка, длиннее следующей", random);
    Reply("да", random);
    EXPECT_EQ(Phrase, "ДА");
}

TEST_F(ReplyTest, EmptyKeywordSlotsNeverMatch) {
    // An empty keyword would end where the matcher starts, and so be taken
    // for a match in every line.
    PhraseTable<KeyRowCount> table;
    // Row 1 stays empty in front of the filled row 2. Bit 0 of rows stands for row 1, so the
    // expected value 0b10 means row 2 alone, and a match of the empty slot would show as an extra
    // bit.
    table[2] = "ПРИВЕТ";
    KeywordMatcher matcher;
    matcher.Build(table);
    const std::pair<std::string, std::uint32_t> lines[] = {
        {"", 0}, {"ЛЮБАЯ СТРОКА", 0}, {"?", 0}, {"привет", 0b10}, {std::string(300, 'x') + "ПРИВЕТ", 0b10},
    };
    for (const auto& [line, rows] : lines) EXPECT_EQ(matcher.Find(line).rows, rows) << line;

    // Rows past 30 are never scanned, whatever they hold.
    KeyWords[31] = "НУ";
    // Reply searches with a matcher built earlier from KeyWords, so the new row counts for nothing
    // until the rebuild. Without it the test would pass even if row 31 were scanned.
    RebuildLoadedKeywords();
    const ReplyLines reply = Reply("Ну ладно", random);
    // The table and its matcher are global, so both are put back before the test ends; clearing
    // the row alone would leave the matcher built from the changed table.
    KeyWords[31].clear();
    RebuildLoadedKeywords();
    EXPECT_EQ(reply.Choice.kind, AnswerKind::Statement);
}

TEST_F(ReplyTest, SameLineAlwaysGetsTheSameKeywordAnswer) {
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Reply("Что значит слово?", random).Choice.entry, 21u);
}

TEST_F(ReplyTest, EveryUniversalAnswerIsDrawnAndTheSpreadIsEven) {
    // One slot more than there are entries, since these count from 1. Slot 0 is there to catch a
    // draw that starts from zero, which the last two checks look for.
    std::vector<int> statements(101, 0), questions(21, 0);
    const int statementCalls = 20000, questionCalls = 4000;
    for (int i = 0; i < statementCalls; ++i) ++statements[Reply("Ну ладно", random).Choice.entry];
    for (int i = 0; i < questionCalls; ++i) ++questions[Reply("Ну ладно?", random).Choice.entry];

    // 200 expected per entry; a fair draw with a fixed seed stays well inside.
    for (std::size_t i = 1; i <= 100; ++i) {
        // The spread of a count around 200 is about 14, as the root of 200 times 0.99, so limits
        // 80 away lie more than five such steps off.
        EXPECT_GT(statements[i], 120) << "statement " << i;
        EXPECT_LT(statements[i], 280) << "statement " << i;
    }
    // The same limits serve here, because 4000 calls over 20 entries also make 200 each.
    for (std::size_t i = 1; i <= 20; ++i) {
        EXPECT_GT(questions[i], 120) << "question " << i;
        EXPECT_LT(questions[i], 280) << "question " << i;
    }
    EXPECT_EQ(statements[0], 0);
    EXPECT_EQ(questions[0], 0);
}

// The line must be one that takes a draw. A keyword line would give equal entries whatever the
// seeds were.
TEST_F(ReplyTest, SameSeedReplaysTheSameAnswers) {
    RandomSource a, b;
    a.Seed(7);
    b.Seed(7);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Reply("Ну", a).Choice.entry, Reply("Ну", b).Choice.entry);
}

// The two reseeds follow each other at once, so a seed made of whole seconds alone would usually
// give equal lists. Eight draws out of a million make a match by chance negligible.
TEST_F(ReplyTest, ClockSeedsDiffer) {
    RandomSource a, b;
    a.ReseedFromClock();
    b.ReseedFromClock();
    std::vector<int> drawsA, drawsB;
    for (int i = 0; i < 8; ++i) {
        drawsA.push_back(a.Draw(1000000));
        drawsB.push_back(b.Draw(1000000));
    }
    EXPECT_NE(drawsA, drawsB);
}

TEST_F(ReplyTest, MalformedAndForeignTextNeverBreaksTheRule) {
    // The explicit lengths matter for "a\0b?": built from the bare literal, the string would end
    // at the zero byte and lose its question mark.
    const std::vector<std::string> lines = {
        std::string("\xD0", 1),  std::string("\xD1", 1),   "\xFF\xFE\xFD",
        std::string("a\0b?", 4), "\xD0\xB0\xD1",           "\x80\x80 ты ?",
        "日本語のテキスト",      "🙂 привет 🙂", std::string(1000, '?'),
    };
    for (const auto& typed : lines) {
        const ReplyLines reply = Reply(typed, random);
        EXPECT_EQ(reply.PersonLine, "Человек: " + typed);
        // Holds for broken bytes as well: a lone lead or continuation byte must be neither dropped
        // nor widened when the phrase is raised.
        EXPECT_EQ(Phrase.size(), typed.size());
        EXPECT_FALSE(Answer.empty());
    }
}

}  // namespace
}  // namespace tarabon
