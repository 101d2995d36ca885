#include "UpperCase.h"

namespace tarabon {

namespace {
constexpr unsigned char kLeadLow = 0xD0;   // first byte of U+0400..U+043F
constexpr unsigned char kLeadHigh = 0xD1;  // first byte of U+0440..U+047F
}  // namespace

void AppendUpperCased(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.append(text);
    // 0xD0 and 0xD1 are lead bytes, never continuation bytes, so a pair found
    // here is always a whole character, even inside malformed input.
    for (std::size_t i = start; i + 1 < out.size(); ++i) {
        const auto lead = static_cast<unsigned char>(out[i]);
        const auto next = static_cast<unsigned char>(out[i + 1]);
        if (lead == kLeadLow && next >= 0xB0 && next <= 0xBF) {
            // а..п (D0 B0..D0 BF) -> А..П (D0 90..D0 9F)
            out[i + 1] = static_cast<char>(next - 0x20);
            ++i;
        } else if (lead == kLeadHigh && next >= 0x80 && next <= 0x8F) {
            // р..я (D1 80..D1 8F) -> Р..Я (D0 A0..D0 AF)
            out[i] = static_cast<char>(kLeadLow);
            out[i + 1] = static_cast<char>(next + 0x20);
            ++i;
        }
    }
}

std::string UpperCased(std::string_view text) {
    std::string out;
    AppendUpperCased(out, text);
    return out;
}

}  // namespace tarabon
