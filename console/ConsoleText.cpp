#include "ConsoleText.h"

namespace tarabon::console {

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kCtrlZ = 0x1A;

bool IsHighHalf(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowHalf(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

void AppendUtf8(char32_t letter, std::string& out) {
    if (letter < 0x80) {
        out += static_cast<char>(letter);
    } else if (letter < 0x800) {
        out += static_cast<char>(0xC0 | (letter >> 6));
        out += static_cast<char>(0x80 | (letter & 0x3F));
    } else if (letter < 0x10000) {
        out += static_cast<char>(0xE0 | (letter >> 12));
        out += static_cast<char>(0x80 | ((letter >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (letter & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (letter >> 18));
        out += static_cast<char>(0x80 | ((letter >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((letter >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (letter & 0x3F));
    }
}

void AppendUtf16(char32_t letter, std::u16string& out) {
    if (letter < 0x10000) {
        out += static_cast<char16_t>(letter);
    } else {
        out += static_cast<char16_t>(0xD800 + ((letter - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((letter - 0x10000) & 0x3FF));
    }
}

// One UTF-8 letter at the start of `bytes`: how many bytes it takes, and
// whether they make a whole letter. A sequence that breaks off after a good
// start takes the bytes up to the break (one U+FFFD for them all); `cut`
// tells that it broke off only because `bytes` ended.
struct Decoded {
    char32_t letter = kReplacement;
    std::size_t length = 1;
    bool cut = false;
};

Decoded DecodeOne(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1, false};
    std::size_t length = 0;
    char32_t letter = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, letter = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, letter = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, letter = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i == bytes.size()) return {kReplacement, i, true};
        const unsigned char next = byte(i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return {kReplacement, i, false};
        letter = letter << 6 | (next & 0x3F);
    }
    return {letter, length, false};
}

}  // namespace

bool ConsoleInputText::Take(std::u16string_view units, std::string& out) {
    if (ended_) return false;
    if (units.empty() || (atLineStart_ && units.front() == kCtrlZ)) {
        if (highHalf_ != 0) AppendUtf8(kReplacement, out);
        highHalf_ = 0;
        ended_ = true;
        return false;
    }
    atLineStart_ = units.back() == u'\n';
    for (const char16_t unit : units) {
        if (highHalf_ != 0) {
            const char16_t high = highHalf_;
            highHalf_ = 0;
            if (IsLowHalf(unit)) {
                AppendUtf8(0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00u), out);
                continue;
            }
            AppendUtf8(kReplacement, out);
        }
        if (IsHighHalf(unit))
            highHalf_ = unit;
        else
            AppendUtf8(IsLowHalf(unit) ? kReplacement : unit, out);
    }
    return true;
}

std::u16string ConsoleOutputText::Take(std::string_view bytes) {
    std::string joined;
    if (!cutOff_.empty()) {
        joined = cutOff_ + std::string(bytes);
        bytes = joined;
        cutOff_.clear();
    }
    std::u16string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const Decoded decoded = DecodeOne(bytes);
        if (decoded.cut) {
            cutOff_ = std::string(bytes);
            break;
        }
        AppendUtf16(decoded.letter, text);
        bytes.remove_prefix(decoded.length);
    }
    return text;
}

std::u16string ConsoleOutputText::Rest() {
    if (cutOff_.empty()) return {};
    cutOff_.clear();
    return std::u16string(1, kReplacement);
}

}  // namespace tarabon::console
