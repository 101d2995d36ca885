// Small UTF-8 helpers for the tests: counting and decoding characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarabon::test {

inline std::u32string Decode(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

inline std::size_t CharacterCount(std::string_view text) { return Decode(text).size(); }

}  // namespace tarabon::test
