#include "KeywordMatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PhraseBase.h"
#include "ReplyRule.h"
#include "TypedLines.h"
#include "UpperCase.h"

namespace tarabon {
namespace {

using rule::Searched;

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
// found wherever it stands, across every seam, on either byte alignment,
// typed in small letters or in capitals.
TEST_F(KeywordMatcherTest, FindsEveryKeywordAtEveryPlaceInShortAndLongLines) {
    const std::string fillers[] = {"x", "ё", "xё", "ЁЁ"};
    const std::size_t sizes[] = {40, 255, 256, 300, 1031};
    for (const std::string& filler : fillers)
        for (const std::size_t size : sizes)
            for (std::size_t row = 1; row <= FilledKeyRowCount; ++row) {
                const std::string& keyword = KeyWords[row];
                const std::string typed = Lowered(keyword);
                std::string ground;
                while (ground.size() < size) ground += filler;
                for (std::size_t at = 0; at + keyword.size() <= ground.size(); at += filler.size()) {
                    const std::string rest = ground.substr(at + keyword.size());
                    const std::string phrase = ground.substr(0, at) + keyword + rest;
                    const KeywordMatches found = LoadedKeywords().Find(phrase);
                    ExpectSame(found, Searched(phrase), phrase);
                    ASSERT_NE(found.FirstRow(), 0u) << phrase;
                    ASSERT_LE(found.FirstRow(), row) << phrase;
                    const std::string line = ground.substr(0, at) + typed + rest;
                    ExpectSame(LoadedKeywords().Find(line), found, line);
                }
            }
}

TEST_F(KeywordMatcherTest, AgreesWithOneSearchPerTextOnMixedLines) {
    const std::string lines[] = {
        "",
        "?",
        " Я ",
        " я ",
        " ТЫ ?",
        " тЫ ?",
        "ТЫ",
        "КТО ТЫ ТАКОЙ?",
        "ЧТО  ТАКОЕ",
        "ЧТО ТАКОЕ",
        "ДЕЛА ?",
        "\xD0",
        "\xD1",
        "\xD0\xD0\xA2\xD0\xab",
        "\xD0\xD1\x82\xD1\x8B",  // a lone lead, then "ты" in small letters
        "ПРИВЕ\xD0",
        "приве\xD1",
        "приве\xD1\x82",
        std::string("ПРИ\0ВЕТ ПРИВЕТ", 24),
        "\xA2ПРИВЕТ\xD0",
        "\x82привет\xD1\x91",
        "ПРИВЁТ живёшь",
    };
    for (const std::string& line : lines)
        ExpectSame(LoadedKeywords().Find(line), Searched(UpperCased(line)), line);
}

// A block of lines walked as one text: each line gets what the plain rule
// finds in it alone, whatever the lines around it hold and however many
// lines each call may give; nothing matches across a line end.
TEST_F(KeywordMatcherTest, ABlockOfLinesMatchesEachLineOnItsOwn) {
    std::string longLine;
    while (longLine.size() < 1031) longLine += "ёж ";
    const std::vector<std::string> lines = {
        "ДЕ",  // with the next: a keyword cut by the line end
        "ЛА?",
        "кто ты ",
        "?",  // the question rule looks at its own line only
        "",
        "Привет\r",
        "\r",
        "ПРИВЕ\xD0",  // a lone lead byte, then the LF
        "\x82привет\xD1",
        " Я",
        " ",
        "ТЫ ",
        longLine + "спасибо",
        longLine,
        "Что  такое любовь? Ты знаешь",
        std::string("ПРИ\0ВЕТ", 13),
    };
    std::string block;
    for (const std::string& line : lines) block += line + '\n';
    for (const std::size_t most : {1u, 2u, 3u, 7u, 256u}) {
        std::vector<LineFound> found(most);
        std::size_t next = 0;
        for (std::string_view rest = block; !rest.empty();) {
            const std::size_t count = LoadedKeywords().FindLines(rest, found.data(), most);
            ASSERT_GE(count, 1u);
            ASSERT_LE(count, most);
            for (std::size_t i = 0; i < count; ++i, ++next) {
                ASSERT_LT(next, lines.size());
                const std::string& line = lines[next];
                ASSERT_EQ(found[i].end, rest.data() + line.size()) << line;
                ASSERT_EQ(*found[i].end, '\n');
                ExpectSame(found[i].matches, Searched(UpperCased(line)), line);
                rest.remove_prefix(line.size() + 1);
            }
        }
        EXPECT_EQ(next, lines.size()) << most;
    }
}

TEST_F(KeywordMatcherTest, RefusesKeywordsThatSplitACharacterOrHoldALineEnd) {
    PhraseTable<KeyRowCount> table;
    table[1] = "ПРИВЕТ";
    KeywordMatcher matcher;
    matcher.Build(table);
    table[1] = "\x90ПРИВЕТ";
    EXPECT_THROW(matcher.Build(table), std::invalid_argument);
    table[1] = "ПРИВЕТ\xD0";
    EXPECT_THROW(matcher.Build(table), std::invalid_argument);
    table[1] = "ПРИВЕТ\xD1";
    EXPECT_THROW(matcher.Build(table), std::invalid_argument);
    table[1] = "ПРИ\nВЕТ";  // it could never be found in a line
    EXPECT_THROW(matcher.Build(table), std::invalid_argument);
    // A refused table leaves the matcher as it was.
    EXPECT_EQ(matcher.Find("он сказал привет").FirstRow(), 1u);
}

// Whatever the keywords' length, a line is never read past its end, nor a
// match lost at a seam between parts (the sanitizer build watches the reads).
TEST_F(KeywordMatcherTest, LongKeywordsAgainstLinesOfEveryLength) {
    std::string longKeyword;
    while (longKeyword.size() < 300) longKeyword += "ЖУК ";
    longKeyword.pop_back();
    PhraseTable<KeyRowCount> table;
    table[1] = longKeyword;
    table[2] = "ЖУК";
    KeywordMatcher matcher;
    matcher.Build(table);
    for (const std::size_t size : {255u, 256u, 299u, 300u, 301u, 2047u, 2048u, 2400u, 2401u, 5000u}) {
        // The keyword standing last, and nothing after it: no byte past the line.
        const auto line = std::make_unique<char[]>(size);
        std::string text(size, 'x');
        if (size >= longKeyword.size())
            text.replace(size - longKeyword.size(), longKeyword.size(), longKeyword);
        text.copy(line.get(), size);
        const KeywordMatches found = matcher.Find(std::string_view(line.get(), size));
        EXPECT_EQ(found.rows, size >= longKeyword.size() ? 0b11u : 0u) << size;
    }
}

}  // namespace
}  // namespace tarabon
