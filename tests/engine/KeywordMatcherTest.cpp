#include "KeywordMatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "PhraseBase.h"
#include "Reply.h"

namespace tarabon {
namespace {

// The rule spelt out with one search per text, as the matcher must agree.
KeywordMatches SearchedOneByOne(const std::string& phrase) {
    KeywordMatches expected;
    for (std::size_t row = 1; row <= FilledKeyRowCount; ++row)
        if (Contains(phrase, KeyWords[row])) expected.rows |= std::uint32_t{1} << (row - 1);
    expected.question = Contains(phrase, "?");
    expected.aboutYou = Contains(phrase, " ТЫ ");
    expected.aboutMe = Contains(phrase, " Я ");
    return expected;
}

void ExpectSame(const KeywordMatches& found, const KeywordMatches& expected, const std::string& phrase) {
    EXPECT_EQ(found.rows, expected.rows) << phrase;
    EXPECT_EQ(found.question, expected.question) << phrase;
    EXPECT_EQ(found.aboutYou, expected.aboutYou) << phrase;
    EXPECT_EQ(found.aboutMe, expected.aboutMe) << phrase;
}

class KeywordMatcherTest : public ::testing::Test {
protected:
    void SetUp() override { LoadPhraseBase(); }
};

// Long lines are cut into parts scanned side by side; a keyword must be
// found wherever it stands, across every seam, on either byte alignment.
TEST_F(KeywordMatcherTest, FindsEveryKeywordAtEveryPlaceInShortAndLongLines) {
    const std::string fillers[] = {"x", "ё", "xё", "ЁЁ"};
    const std::size_t sizes[] = {40, 255, 256, 300, 1031};
    for (const std::string& filler : fillers)
        for (const std::size_t size : sizes)
            for (std::size_t row = 1; row <= FilledKeyRowCount; ++row) {
                const std::string& keyword = KeyWords[row];
                std::string ground;
                while (ground.size() < size) ground += filler;
                for (std::size_t at = 0; at + keyword.size() <= ground.size(); at += filler.size()) {
                    const std::string phrase =
                        ground.substr(0, at) + keyword + ground.substr(at + keyword.size());
                    const KeywordMatches found = LoadedKeywords().Find(phrase);
                    ExpectSame(found, SearchedOneByOne(phrase), phrase);
                    ASSERT_NE(found.FirstRow(), 0u) << phrase;
                    ASSERT_LE(found.FirstRow(), row) << phrase;
                }
            }
}

TEST_F(KeywordMatcherTest, AgreesWithOneSearchPerTextOnMixedLines) {
    const std::string lines[] = {
        "",
        "?",
        " Я ",
        " ТЫ ?",
        "ТЫ",
        "КТО ТЫ ТАКОЙ?",
        "ЧТО  ТАКОЕ",
        "ЧТО ТАКОЕ",
        "ДЕЛА ?",
        "\xD0",
        "\xD0\xD0\xA2\xD0\xab",
        "ПРИВЕ\xD0",
        std::string("ПРИ\0ВЕТ ПРИВЕТ", 24),
        "\xA2ПРИВЕТ\xD0",
    };
    for (const std::string& line : lines)
        ExpectSame(LoadedKeywords().Find(line), SearchedOneByOne(line), line);
}

TEST_F(KeywordMatcherTest, RefusesKeywordsThatSplitACharacter) {
    PhraseTable<KeyRowCount> table;
    table[1] = "\x90ПРИВЕТ";
    KeywordMatcher matcher;
    EXPECT_THROW(matcher.Build(table), std::invalid_argument);
    table[1] = "ПРИВЕТ\xD0";
    EXPECT_THROW(matcher.Build(table), std::invalid_argument);
    table[1] = "ПРИВЕТ";
    EXPECT_NO_THROW(matcher.Build(table));
    EXPECT_EQ(matcher.Find("ОН СКАЗАЛ ПРИВЕТ").FirstRow(), 1u);
}

}  // namespace
}  // namespace tarabon
