// Raising the small Cyrillic letters а..я, and nothing else.
#pragma once

#include <string>
#include <string_view>

namespace tarabon {

// The raised value of `byte`, given the bytes on either side of it (0 past
// either end of the text). 0xD0 and 0xD1 are lead bytes, never continuation
// bytes, so a pair found here is always a whole character, even inside
// malformed input, and each byte's fate follows from its neighbours alone.
inline unsigned char RaisedByte(unsigned char prev, unsigned char byte, unsigned char next) {
    constexpr unsigned char kLeadLow = 0xD0;   // first byte of U+0400..U+043F
    constexpr unsigned char kLeadHigh = 0xD1;  // first byte of U+0440..U+047F
    // а..п (D0 B0..D0 BF) -> А..П (D0 90..D0 9F)
    const bool lowA = prev == kLeadLow && static_cast<unsigned char>(byte - 0xB0) < 16;
    // р..я (D1 80..D1 8F) -> Р..Я (D0 A0..D0 AF)
    const bool lowR = prev == kLeadHigh && static_cast<unsigned char>(byte - 0x80) < 16;
    const bool lowRLead = byte == kLeadHigh && static_cast<unsigned char>(next - 0x80) < 16;
    unsigned char value = byte;
    value = static_cast<unsigned char>(value - (lowA ? 0x20 : 0));
    value = static_cast<unsigned char>(value + (lowR ? 0x20 : 0));
    return lowRLead ? kLeadLow : value;
}

// Appends `text` to `out` with а..я (U+0430..U+044F) raised to А..Я
// (U+0410..U+042F). Every other byte is copied as it is: ё, Latin letters,
// other scripts and bytes that are not valid UTF-8 alike. The result has as
// many bytes, and as many characters, as `text`.
void AppendUpperCased(std::string& out, std::string_view text);

std::string UpperCased(std::string_view text);

}  // namespace tarabon
