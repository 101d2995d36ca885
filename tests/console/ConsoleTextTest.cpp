// A Windows console's UTF-16 read as UTF-8 and the program's UTF-8 written
// back as UTF-16: letters whole across reads and writes, the end of input at
// Ctrl+Z, and U+FFFD for what is no text.
#include "ConsoleText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace tarabon::console {
namespace {

// Googletest takes only letters, digits and underscores in a test name, so each other byte of the
// description turns into an underscore: "a read of nothing ends it" becomes
// a_read_of_nothing_ends_it. Descriptions within one suite must still differ after that, since
// test names have to be unique.
std::string CaseName(const char* what) {
    std::string name;
    // The cast is needed because isalnum is undefined for negative values other than EOF, which a
    // byte past 0x7F gives where char is signed.
    for (const char* p = what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

struct InputCase {
    const char* what;
    // One element for each Take call, in order. Where one read stops and the next starts is part
    // of the case: a surrogate pair may be cut there.
    std::vector<std::u16string> reads;
    std::string text;  // all that the reads hand over
    bool ended;        // whether the last read ended the input
};

// Googletest picks this up by argument lookup and shows the description in a failure, instead of a
// dump of the struct's bytes.
void PrintTo(const InputCase& c, std::ostream* out) { *out << c.what; }

class ConsoleInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(ConsoleInput, HandsOverUtf8UntilTheInputEnds) {
    const InputCase& c = GetParam();
    ConsoleInputText input;
    std::string text;
    bool going = true;
    // The same string goes into every call, so Take must append to it. Only the last result is
    // kept, and reads after the end are still passed on: the "нет" that follows a Ctrl+Z line must
    // add nothing and must not start the input again.
    for (const std::u16string& read : c.reads) going = input.Take(read, text);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(!going, c.ended);
}

// Some literals are cut in two because a \x escape swallows every hex digit after it: "\x1a"
// directly followed by "abc" would be read as one number. The pair D83D DE00 is U+1F600, in UTF-8
// F0 9F 98 80, while a half without its partner comes out as EF BF BD, which is U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Reads, ConsoleInput,
    ::testing::Values(
        InputCase{"Cyrillic", {u"Привет!\r\n", u"Как дела?\r\n"}, "Привет!\r\nКак дела?\r\n", false},
        InputCase{"Ctrl+Z at a line's start ends it", {u"да\r\n", u"\x1a\r\n", u"нет\r\n"}, "да\r\n", true},
        InputCase{"Ctrl+Z as the first key of all",
                  {u"\x1a"
                   u"abc\r\n"},
                  "",
                  true},
        InputCase{"Ctrl+Z within a line is a character", {u"a\x1a\r\n"}, "a\x1a\r\n", false},
        InputCase{"Ctrl+Z where a long line goes on", {u"abc", u"\x1a\r\n"}, "abc\x1a\r\n", false},
        InputCase{"a read of nothing ends it", {u"да\r\n", u""}, "да\r\n", true},
        InputCase{"a letter beyond the BMP in two reads",
                  {u"\xD83D", u"\xDE00\r\n"},
                  "\xF0\x9F\x98\x80\r\n",
                  false},
        InputCase{"lone halves",
                  {u"\xDE00"
                   u"a\xD83D"
                   u"b"},
                  "\xEF\xBF\xBD"
                  "a\xEF\xBF\xBD"
                  "b",
                  false},
        InputCase{"a half left at the end", {u"a\xD83D", u""}, "a\xEF\xBF\xBD", true}),
    [](const auto& test) { return CaseName(test.param.what); });

struct OutputCase {
    const char* what;
    // All of these go through one ConsoleOutputText, so bytes of a letter begun in one write must
    // be remembered until the next.
    std::vector<std::string> writes;
    std::u16string text;  // all that the writes show, the rest included
};

void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.what; }

class ConsoleOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(ConsoleOutput, ShowsUtf16) {
    const OutputCase& c = GetParam();
    ConsoleOutputText output;
    std::u16string text;
    for (const std::string& write : c.writes) text += output.Take(write);
    // Rest comes after the last Take, when no more bytes can complete a letter. In the case
    // "a\xD0" the lone lead byte has to show as U+FFFD by this point.
    text += output.Rest();
    EXPECT_EQ(text, c.text);
}

// The broken cases fix how many U+FFFD appear. A cut-off but valid beginning counts once, so F0 9F
// 98 before "x" gives one. Bytes that cannot belong together count one by one: after E0 the byte
// 80 is not allowed, so E0 80 AF gives three, and F4 90 80 80 gives four.
INSTANTIATE_TEST_SUITE_P(
    Writes, ConsoleOutput,
    ::testing::Values(OutputCase{"Cyrillic", {"Человек: Привет!\n"}, u"Человек: Привет!\n"},
                      OutputCase{"a letter in two writes", {"\xD0", "\x9F", "ока"}, u"Пока"},
                      OutputCase{
                          "beyond the BMP in three writes", {"\xF0\x9F", "\x98", "\x80!"}, u"\xD83D\xDE00!"},
                      OutputCase{"a letter never finished", {"a\xD0"}, u"a\xFFFD"},
                      OutputCase{"a letter broken off by the next write", {"\xF0\x9F\x98", "x"}, u"\xFFFDx"},
                      OutputCase{"bytes that start nothing",
                                 {"\xFF\xC0\x80"
                                  "a"},
                                 u"\xFFFD\xFFFD\xFFFD"
                                 u"a"},
                      OutputCase{"an overlong form", {"\xE0\x80\xAF"}, u"\xFFFD\xFFFD\xFFFD"},
                      OutputCase{"a surrogate in UTF-8", {"\xED\xA0\x80"}, u"\xFFFD\xFFFD\xFFFD"},
                      OutputCase{"beyond U+10FFFF", {"\xF4\x90\x80\x80"}, u"\xFFFD\xFFFD\xFFFD\xFFFD"}),
    [](const auto& test) { return CaseName(test.param.what); });

}  // namespace
}  // namespace tarabon::console
