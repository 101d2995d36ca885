// The conversion to and from the locale's character set, in process: the
// same bytes whatever the pieces it is given, and the tables of a set of
// one byte a character the same as the system's converter.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Charset.h"

namespace {

using namespace tarabon::console;
using Way = Recoder::Way;

class Collected : public ByteSink {
public:
    bool Write(std::string_view bytes, int&) override {
        text += bytes;
        return true;
    }
    std::string text;
};

// Bytes in the pieces given, one piece a read.
class Pieces : public ByteSource {
public:
    explicit Pieces(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {}
    long Read(char* buffer, std::size_t size, int&) override {
        while (next_ < pieces_.size() && pieces_[next_].size() == at_) ++next_, at_ = 0;
        if (next_ == pieces_.size()) return 0;
        const std::size_t n = std::min(size, pieces_[next_].size() - at_);
        pieces_[next_].copy(buffer, n, at_);
        at_ += n;
        return static_cast<long>(n);
    }

private:
    std::vector<std::string> pieces_;
    std::size_t next_ = 0, at_ = 0;
};

std::string Written(const std::string& charset, Way way, const std::vector<std::string>& pieces) {
    Collected collected;
    RecodedSink sink(collected, charset, way);
    int error = 0;
    for (const auto& piece : pieces) EXPECT_TRUE(sink.Write(piece, error));
    EXPECT_TRUE(sink.Finish(error));
    return collected.text;
}

std::string Read(const std::string& charset, Way way, const std::vector<std::string>& pieces,
                 std::size_t room = 4096) {
    Pieces source(pieces);
    RecodedSource recoded(source, charset, way);
    std::string text(room, '\0');
    std::string read;
    int error = 0;
    for (long got; (got = recoded.Read(text.data(), room, error)) > 0;)
        read.append(text, 0, static_cast<std::size_t>(got));
    return read;
}

// Every way of cutting `text` in two, and into single bytes.
std::vector<std::vector<std::string>> Splits(const std::string& text) {
    std::vector<std::vector<std::string>> splits;
    for (std::size_t at = 0; at <= text.size(); ++at) splits.push_back({text.substr(0, at), text.substr(at)});
    std::vector<std::string> bytes;
    for (const char byte : text) bytes.emplace_back(1, byte);
    splits.push_back(bytes);
    return splits;
}

// Cyrillic, letters BIG5-HKSCS composes from two (Ê and ê with a macron or
// a caron), characters some sets lack, bytes that are no UTF-8 (a lone
// lead byte, 0xFF, an overlong form, a surrogate), and a character cut off
// at the very end.
const std::string kUtf8Text =
    "Привет, как дела?\n\u00CA\u0304\u00CA\u030C\u00EA\u0304\u00CA!\n\u2603 \U0001F600 \u00AB\u2116\u00BB\n"
    "\xD0"
    "A\xFF\xE0\x80\x80\xED\xA0\x80 ёЁ\n\xD0";

const char* const kCharsets[] = {"KOI8-R", "CP1251", "ISO-8859-5", "BIG5-HKSCS"};

TEST(Recoding, WrittenInAnyPiecesComesOutAsWrittenWhole) {
    for (const char* charset : kCharsets)
        for (const Way way : {Way::Fastest, Way::System}) {
            const std::string whole = Written(charset, way, {kUtf8Text});
            for (const auto& split : Splits(kUtf8Text))
                ASSERT_EQ(Written(charset, way, split), whole)
                    << charset << ", cut at " << split[0].size() << " of " << split.size() << " pieces";
        }
}

TEST(Recoding, BigHkscsComposesALetterCutFromItsMarkBetweenTwoWrites) {
    // Ê with a macron is one character of the set: two bytes, however cut.
    const std::string composed = Written("BIG5-HKSCS", Way::Fastest, {"\u00CA\u0304"});
    EXPECT_EQ(composed, "\x88\x62");
    EXPECT_EQ(Written("BIG5-HKSCS", Way::Fastest, {"\u00CA", "\u0304"}), composed);
    EXPECT_EQ(Written("BIG5-HKSCS", Way::Fastest, {"\u00CA", "\xCC", "\x84"}), composed);
}

TEST(Recoding, ReadInAnyPiecesAndAnyRoomComesInAsReadWhole) {
    for (const char* charset : kCharsets)
        for (const Way way : {Way::Fastest, Way::System}) {
            // The text as the set has it, with bytes of no character in it and
            // the start of a character at the very end.
            const std::string text = Written(charset, Way::System, {kUtf8Text}) + "\x98\x80\xFF\n\x88";
            const std::string whole = Read(charset, way, {text});
            ASSERT_FALSE(whole.empty());
            for (const auto& split : Splits(text)) {
                ASSERT_EQ(Read(charset, way, split), whole) << charset << ", cut at " << split[0].size();
                ASSERT_EQ(Read(charset, way, split, 1), whole) << charset << ", one byte of room";
            }
        }
}

TEST(Recoding, ReadBackTheWrittenCyrillicIsTheSame) {
    const std::string text = "Человек: Как дела?\nТарабон: У меня все хорошо, а у Вас? Ёлка!\n";
    for (const char* charset : {"KOI8-R", "CP1251", "ISO-8859-5"})
        EXPECT_EQ(Read(charset, Way::Fastest, {Written(charset, Way::Fastest, {text})}), text) << charset;
}

// Every character up to U+2FFF, where these sets have theirs, and every
// seventh above it, with bytes that are no UTF-8 after them; and every byte
// the other way.
TEST(Recoding, TablesOfASingleByteSetConvertAsTheSystemDoes) {
    std::string everyCharacter;
    const auto append = [&](char32_t c) {
        if (c < 0x80) {
            everyCharacter += static_cast<char>(c);
        } else if (c < 0x800) {
            everyCharacter += static_cast<char>(0xC0 | (c >> 6));
            everyCharacter += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            everyCharacter += static_cast<char>(0xE0 | (c >> 12));
            everyCharacter += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            everyCharacter += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            everyCharacter += static_cast<char>(0xF0 | (c >> 18));
            everyCharacter += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            everyCharacter += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            everyCharacter += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    for (char32_t c = 1; c < 0x10000; c += c < 0x3000 ? 1 : 7)
        if (c < 0xD800 || c > 0xDFFF) append(c);
    for (const char32_t c : {0x10000u, 0x1F600u, 0x10FFFFu}) append(c);
    everyCharacter += "\x80\xC0\xC1\xF5\xFF\xE0\x80\x80\xF0\x80\x80\x80\xF4\x90\x80\x80\xED\xBF\xBF";
    std::string everyByte;
    for (unsigned b = 0; b < 256; ++b) everyByte += static_cast<char>(b);

    for (const char* charset : {"KOI8-R", "KOI8-U", "CP1251", "ISO-8859-5", "ISO-8859-1", "CP866"}) {
        EXPECT_TRUE(Recoder(charset, "UTF-8").ByTables()) << charset;
        EXPECT_EQ(Written(charset, Way::Fastest, {everyCharacter}),
                  Written(charset, Way::System, {everyCharacter}))
            << charset;
        EXPECT_EQ(Read(charset, Way::Fastest, {everyByte}), Read(charset, Way::System, {everyByte}))
            << charset;
    }
    // Sets of more than one byte a character, or that compose, take the system's way.
    for (const char* charset : {"BIG5-HKSCS", "EUC-JP", "CP1255", "CP1258", "TCVN5712-1"})
        EXPECT_FALSE(Recoder(charset, "UTF-8").ByTables()) << charset;
}

}  // namespace
