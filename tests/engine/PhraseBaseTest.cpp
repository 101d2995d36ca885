/*
 * Pins down what the phrase base holds: table sizes, which rows are filled, exact keywords, the
 * characters and lengths of answers, and texts that repeat. The tables are global, so the fixture
 * releases and reloads them before each of its tests, and a test may spoil an entry without
 * harming the next one. The lifecycle test stays outside the fixture because it needs the tables
 * released. Entries count from 1 throughout. The last test leaves the tables themselves and goes
 * through Reply, to show that each keyword row can win.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "PhraseBase.h"
#include "Reply.h"
#include "ReplyRule.h"
#include "Utf8Test.h"

namespace tarabon {
namespace {

class PhraseBaseTest : public ::testing::Test {
protected:
    // Releasing first means that a row the load failed to fill shows up as empty, not as text left
    // by an earlier test.
    void SetUp() override {
        ReleasePhraseBase();
        LoadPhraseBase();
    }
};

TEST_F(PhraseBaseTest, TablesHaveTheirCapacities) {
    EXPECT_EQ(KeyWords.size(), 100u);
    EXPECT_EQ(KeyAnswers.size(), 100u);
    EXPECT_EQ(QuestionAnswers.size(), 20u);
    EXPECT_EQ(StatementAnswers.size(), 100u);
    // Index 0 and the index one past the capacity must throw, while the capacity itself is the
    // last valid entry.
    EXPECT_THROW(KeyWords[0], std::out_of_range);
    EXPECT_THROW(QuestionAnswers[21], std::out_of_range);
    EXPECT_NO_THROW(StatementAnswers[100]);
}

// Leaves the tables released, so a test that runs after this one has to load them for itself.
TEST(PhraseBaseLifecycle, EverySlotIsEmptyBeforeLoading) {
    ReleasePhraseBase();
    for (std::size_t i = 1; i <= 100; ++i) {
        EXPECT_TRUE(KeyWords[i].empty());
        EXPECT_TRUE(KeyAnswers[i].empty());
        EXPECT_TRUE(StatementAnswers[i].empty());
    }
    for (std::size_t i = 1; i <= 20; ++i) EXPECT_TRUE(QuestionAnswers[i].empty());
}

TEST_F(PhraseBaseTest, FilledRowsHoldTextAndRowsPastThirtyStayEmpty) {
    for (std::size_t row = 1; row <= 30; ++row) {
        EXPECT_FALSE(KeyWords[row].empty()) << row;
        EXPECT_FALSE(KeyAnswers[row].empty()) << row;
    }
    for (std::size_t row = 31; row <= 100; ++row) {
        EXPECT_TRUE(KeyWords[row].empty()) << row;
        EXPECT_TRUE(KeyAnswers[row].empty()) << row;
    }
    for (std::size_t i = 1; i <= 20; ++i) EXPECT_FALSE(QuestionAnswers[i].empty()) << i;
    for (std::size_t i = 1; i <= 100; ++i) EXPECT_FALSE(StatementAnswers[i].empty()) << i;
}

TEST_F(PhraseBaseTest, LoadingAgainOverwritesAndGivesTheSameContents) {
    // These have to be values, not references: a reference would compare the table with itself
    // after the reload and pass whatever it held.
    const auto keyWords = KeyWords;
    const auto keyAnswers = KeyAnswers;
    const auto questions = QuestionAnswers;
    const auto statements = StatementAnswers;
    // One entry is replaced and one is lengthened, so a load that skips filled slots or appends to
    // them fails below.
    KeyWords[9] = "ЗАТЁРТО";
    StatementAnswers[100] += ":)";
    LoadPhraseBase();
    LoadPhraseBase();
    for (std::size_t i = 1; i <= 100; ++i) {
        EXPECT_EQ(KeyWords[i], keyWords[i]);
        EXPECT_EQ(KeyAnswers[i], keyAnswers[i]);
        EXPECT_EQ(StatementAnswers[i], statements[i]);
    }
    for (std::size_t i = 1; i <= 20; ++i) EXPECT_EQ(QuestionAnswers[i], questions[i]);
}

TEST_F(PhraseBaseTest, KeywordsWithBlanksAreExact) {
    struct Case {
        std::size_t row;
        std::string_view keyword;
        // Counted in characters, not bytes, as a Cyrillic letter takes two bytes in UTF-8. Row 20
        // has eight letters and two blanks: 10 characters, but 18 bytes.
        std::size_t characters;
    };
    const Case cases[] = {
        {11, "КТО ТЫ ", 7}, {14, " ИЛИ ", 5}, {20, "ЧТО  ТАКОЕ", 10}, {28, " ТЫ ", 4}, {29, " Я ", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyWords[c.row], c.keyword) << c.row;
        EXPECT_EQ(test::CharacterCount(KeyWords[c.row]), c.characters) << c.row;
    }
}

TEST_F(PhraseBaseTest, KeywordsAreCapitalsAndBlanksWithQuestionMarksOnlyEndingRowsOneAndTwo) {
    for (std::size_t row = 1; row <= 30; ++row) {
        std::u32string keyword = test::Decode(KeyWords[row]);
        // The closing question mark is taken off here, so the loop below can hold every row to
        // letters and blanks, and a mark anywhere else fails.
        if (row <= 2) {
            ASSERT_EQ(keyword.back(), U'?') << row;
            keyword.pop_back();
        }
        // The range from А to Я does not contain Ё, which has a code point outside it, so a
        // keyword spelt with Ё fails here.
        for (char32_t c : keyword)
            EXPECT_TRUE((c >= U'А' && c <= U'Я') || c == U' ')
                << "row " << row << " has U+" << std::hex << static_cast<unsigned>(c);
    }
}

TEST_F(PhraseBaseTest, AnswersUseOnlyCyrillicBlanksAndTheirPunctuation) {
    auto check = [](const std::string& answer) {
        for (char32_t c : test::Decode(answer)) {
            // А to я is one unbroken run of capitals and small letters; both forms of ё lie
            // outside it and have to be named.
            const bool cyrillic = (c >= U'А' && c <= U'я') || c == U'ё' || c == U'Ё';
            const bool mark = std::u32string_view(U" .,?!-:)").find(c) != std::u32string_view::npos;
            EXPECT_TRUE(cyrillic || mark) << answer;
        }
    };
    for (std::size_t i = 1; i <= 30; ++i) check(KeyAnswers[i]);
    for (std::size_t i = 1; i <= 20; ++i) check(QuestionAnswers[i]);
    for (std::size_t i = 1; i <= 100; ++i) check(StatementAnswers[i]);
}

TEST_F(PhraseBaseTest, ShortestAndLongestAnswers) {
    std::size_t shortest = 1, longest = 1;
    for (std::size_t i = 1; i <= 100; ++i) {
        const auto length = test::CharacterCount(StatementAnswers[i]);
        // Strict comparisons keep the earliest entry on a tie, so 83 is the first entry of the
        // greatest length.
        if (length < test::CharacterCount(StatementAnswers[shortest])) shortest = i;
        if (length > test::CharacterCount(StatementAnswers[longest])) longest = i;
    }
    EXPECT_EQ(shortest, 100u);
    EXPECT_EQ(StatementAnswers[100], ":)");
    EXPECT_EQ(longest, 83u);
    EXPECT_EQ(test::CharacterCount(StatementAnswers[83]), 152u);
    // With the other two tables strictly below 152, entry 83 is the longest answer of the whole
    // base.
    for (std::size_t i = 1; i <= 30; ++i) EXPECT_LT(test::CharacterCount(KeyAnswers[i]), 152u) << i;
    for (std::size_t i = 1; i <= 20; ++i) EXPECT_LT(test::CharacterCount(QuestionAnswers[i]), 152u) << i;
}

TEST_F(PhraseBaseTest, AnswersKeepCaseAndPunctuation) {
    EXPECT_EQ(KeyAnswers[2], "У меня все хорошо, а у Вас?");
    EXPECT_EQ(KeyAnswers[9], "Очень приятно Вас видеть.");
    EXPECT_EQ(KeyAnswers[10], "Здравствуйте.");
    EXPECT_EQ(KeyAnswers[11], "Я - программа-собеседник.");
}

// Rows 3 and 5 give one answer to different keywords, so the answer's text alone does not tell
// which row was chosen; tests must compare the entry number.
TEST_F(PhraseBaseTest, RepeatedTextsAreEntriesOfTheirOwn) {
    EXPECT_EQ(KeyAnswers[3], KeyAnswers[5]);
    EXPECT_EQ(KeyAnswers[18], KeyAnswers[19]);
    EXPECT_EQ(StatementAnswers[6], StatementAnswers[59]);
    EXPECT_EQ(StatementAnswers[58], KeyAnswers[29]);
    EXPECT_NE(KeyWords[3], KeyWords[5]);
    EXPECT_NE(KeyWords[18], KeyWords[19]);
}

// A row can only answer if no earlier row's keyword lies inside its own.
TEST_F(PhraseBaseTest, EveryKeywordRowCanBeReached) {
    for (std::size_t later = 2; later <= 30; ++later)
        for (std::size_t earlier = 1; earlier < later; ++earlier)
            EXPECT_FALSE(rule::Occurs(KeyWords[later], KeyWords[earlier]))
                << "row " << earlier << " hides row " << later;

    RandomSource random;
    // Each keyword is typed as the whole line. The question rule cannot withdraw any of these
    // matches: rows 28 and 29 hold the words it looks for, but no question mark.
    for (std::size_t row = 1; row <= 30; ++row) {
        const ReplyLines reply = Reply(KeyWords[row], random);
        EXPECT_EQ(reply.Choice.kind, AnswerKind::Keyword) << row;
        EXPECT_EQ(reply.Choice.entry, row);
    }
}

}  // namespace
}  // namespace tarabon
