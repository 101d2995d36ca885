// Lines handed over through a pipe or a file on Windows: valid UTF-8 as it
// is, anything else through the code page's conversion, the BOM at the
// start of the input dropped; the lines' views hold while a batch is used.
#include "CodePageInput.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <string>
#include <vector>

namespace tarabon::console {
namespace {

TEST(CodePageInput, TellsWellFormedUtf8) {
    struct Case {
        const char* what;
        std::string bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII and controls", "abc\x01\x1b[D\r", true},
        {"Cyrillic", "Привет, ёж!", true},
        {"three and four bytes", "\u20ac \U0001F600 \U0010FFFF", true},
        {"a code page 1251 word", "\xcf\xf0\xe8\xe2\xe5\xf2", false},
        {"a code page 866 word", "\x8f\xe0\xa8\xa2\xa5\xe2", false},
        {"a lone continuation byte", "a\x80", false},
        {"a letter cut off at the end", "\xd0", false},
        {"an overlong slash", "\xc0\xaf", false},
        {"an overlong three-byte form", "\xe0\x80\xaf", false},
        {"a surrogate", "\xed\xa0\x80", false},
        {"past U+10FFFF", "\xf4\x90\x80\x80", false},
        {"a lead byte of five", "\xf8\x88\x80\x80\x80", false},
        {"a continuation missing inside", "\xe2\x28\xa1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << c.what;
}

// Bytes as a single-byte code page in which each byte is one letter:
// marked so a test sees which lines were converted.
class MarkingDecoder : public CodePageDecoder {
public:
    std::string ToUtf8(std::string_view bytes) const override {
        ++calls;
        std::string text = "<";
        for (const char byte : bytes) text += std::to_string(static_cast<unsigned char>(byte)) + ".";
        return text + ">";
    }
    mutable int calls = 0;
};

// Hands out the given lines, all at once where asked for several.
class GivenLines : public LineSource {
public:
    explicit GivenLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    Result Next(std::string_view& line) override {
        if (next_ == lines_.size()) return Result::End;
        line = lines_[next_++];
        return Result::Line;
    }
    Result NextLines(std::string_view* out, std::size_t most, std::size_t& count) override {
        for (count = 0; count < most && next_ < lines_.size(); ++count) out[count] = lines_[next_++];
        return count ? Result::Line : Result::End;
    }
    bool LineInHand() const override { return next_ < lines_.size(); }
    int Error() const override { return 0; }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

TEST(CodePageInput, TakesUtf8AsItIsDecodesTheRestAndDropsTheLeadingBom) {
    GivenLines given({"\xef\xbb\xbfПривет!", "\xcf\xf0\xe8", "",
                      "\xef\xbb\xbf"
                      "again",
                      "Как дела?"});
    MarkingDecoder decoder;
    CodePageLines lines(given, decoder);
    std::vector<std::string> read;
    std::string_view line;
    while (lines.Next(line) == LineSource::Result::Line) read.emplace_back(line);
    EXPECT_EQ(read, (std::vector<std::string>{"Привет!", "<207.240.232.>", "",
                                              "\xef\xbb\xbf"
                                              "again",
                                              "Как дела?"}));
    EXPECT_EQ(decoder.calls, 1) << "only the line that is not UTF-8 is converted";
}

TEST(CodePageInput, ABatchOfLinesHoldsEveryConvertedLine) {
    // More converted lines than fit in a string's own storage, among lines
    // taken as they are, in one call: every view still reads its line.
    std::vector<std::string> given;
    std::vector<std::string> expected;
    for (int i = 0; i < 64; ++i) {
        given.push_back(i % 2 ? "строка " + std::to_string(i)
                              : std::string(1, static_cast<char>(0xE0 + i % 16)));
        expected.push_back(i % 2 ? given.back() : "<" + std::to_string(0xE0 + i % 16) + ".>");
    }
    GivenLines source(given);
    MarkingDecoder decoder;
    CodePageLines lines(source, decoder);
    std::vector<std::string_view> views(64);
    std::size_t count = 0;
    ASSERT_EQ(lines.NextLines(views.data(), views.size(), count), LineSource::Result::Line);
    ASSERT_EQ(count, 64u);
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), expected);
    EXPECT_EQ(decoder.calls, 32);
}

TEST(CodePageInput, AReaderOfCrLfLinesThroughIt) {
    // As a pipe hands them over: CR LF, a BOM, a line in a code page.
    struct Bytes : ByteSource {
        std::string data = "\xef\xbb\xbfПривет!\r\n\xcf\xf0\xe8\r\nend";
        long Read(char* buffer, std::size_t size, int&) override {
            const std::size_t n = std::min(size, data.size());
            data.copy(buffer, n);
            data.erase(0, n);
            return static_cast<long>(n);
        }
    } bytes;
    LineReader reader(bytes, 4);
    MarkingDecoder decoder;
    CodePageLines lines(reader, decoder);
    std::vector<std::string> read;
    std::string_view line;
    while (lines.Next(line) == LineSource::Result::Line) read.emplace_back(line);
    EXPECT_EQ(read, (std::vector<std::string>{"Привет!", "<207.240.232.>", "end"}));
}

#ifdef _WIN32
TEST(CodePageInput, WithoutAConsoleTheAnsiCodePageIsRead) {
    if (GetConsoleCP() != 0 || GetACP() != 1251) GTEST_SKIP() << "not a Russian system without a console";
    EXPECT_EQ(InputCodePageDecoder()->ToUtf8("\xcf\xf0\xe8\xe2\xe5\xf2!"), "Привет!");
}
#endif

}  // namespace
}  // namespace tarabon::console
