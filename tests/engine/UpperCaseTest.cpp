#include <gtest/gtest.h>

#include <string>

#include "UpperCase.h"

namespace tarabon {
namespace {

struct UpperCase {
    std::string in;
    std::string out;
};

TEST(UpperCaseTest, RaisesOnlyTheSmallLettersAToYa) {
    const UpperCase cases[] = {
        {"абвгдежзийклмнопрстуфхцчшщъыьэюя", "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
        {"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
        {"ёЁ", "ёЁ"},
        {"живёшь", "ЖИВёШЬ"},
        {"Hello, privet 123", "Hello, privet 123"},
        {"αβγ straße", "αβγ straße"},
        {"іїєґў ђћ", "іїєґў ђћ"},  // other Cyrillic letters stay small
        {"ѐ Ѐ Џ ѝ", "ѐ Ѐ Џ ѝ"},    // the neighbours of а..я on both sides
        {"п р", "П Р"},            // the seam inside а..я
        {"  привет  ", "  ПРИВЕТ  "},
        {"", ""},
        {"\t\r\x01", "\t\r\x01"},
        {"日本 🙂", "日本 🙂"},
    };
    for (const auto& c : cases) EXPECT_EQ(UpperCased(c.in), c.out) << c.in;
}

TEST(UpperCaseTest, BytesThatAreNotUtf8PassThrough) {
    const UpperCase cases[] = {
        {std::string("\xD0", 1), std::string("\xD0", 1)},
        {std::string("\xD1", 1), std::string("\xD1", 1)},
        {"\xB0\x80\xFF", "\xB0\x80\xFF"},
        {"\xE0\xD0\xB0", "\xE0\xD0\x90"},  // a broken lead, then a whole а
        {"\xD0\xD0\xB0", "\xD0\xD0\x90"},
        {std::string("а\0я", 5), std::string("А\0Я", 5)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpperCased(c.in), c.out);
        EXPECT_EQ(UpperCased(c.in).size(), c.in.size());
    }
}

TEST(UpperCaseTest, AppendsAfterWhatIsThere) {
    std::string out = "уже ";
    AppendUpperCased(out, "да");
    EXPECT_EQ(out, "уже ДА");
}

}  // namespace
}  // namespace tarabon
