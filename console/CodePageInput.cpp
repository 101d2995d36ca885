#include "CodePageInput.h"

#ifdef _WIN32
#include <windows.h>

#include <climits>
#endif

namespace tarabon::console {

bool IsUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the second byte's range
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // no overlong form
            if (lead == 0xED) high = 0x9F;  // no surrogate
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
        } else {
            return false;
        }
        if (static_cast<std::size_t>(end - p) < length || p[1] < low || p[1] > high) return false;
        for (std::size_t i = 2; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
        }
        p += length;
    }
    return true;
}

void CodePageLines::Take(std::string_view& line) {
    if (first_) {
        first_ = false;
        if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    }
    if (IsUtf8(line)) return;
    decoded_.push_back(decoder_.ToUtf8(line));
    line = decoded_.back();
}

LineSource::Result CodePageLines::Next(std::string_view& line) {
    decoded_.clear();
    const Result got = lines_.Next(line);
    if (got == Result::Line) Take(line);
    return got;
}

LineSource::Result CodePageLines::NextLines(std::string_view* lines, std::size_t most, std::size_t& count) {
    decoded_.clear();
    // Decoded lines must not move while the views on them are handed out.
    decoded_.reserve(most);
    const Result got = lines_.NextLines(lines, most, count);
    if (got == Result::Line) {
        for (std::size_t i = 0; i < count; ++i) Take(lines[i]);
    }
    return got;
}

#ifdef _WIN32
namespace {

class WindowsCodePage : public CodePageDecoder {
public:
    explicit WindowsCodePage(UINT page) : page_(page) {}
    std::string ToUtf8(std::string_view bytes) const override {
        // A line past what the calls take stays as it came.
        if (bytes.empty() || bytes.size() > INT_MAX / 4) return std::string(bytes);
        const int size = static_cast<int>(bytes.size());
        std::wstring wide(static_cast<std::size_t>(size), L'\0');
        const int units = MultiByteToWideChar(page_, 0, bytes.data(), size, wide.data(), size);
        if (units <= 0) return std::string(bytes);
        const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, utf8.data(), length, nullptr, nullptr);
        return utf8;
    }

private:
    UINT page_;
};

}  // namespace

std::unique_ptr<CodePageDecoder> InputCodePageDecoder() {
    const UINT console = GetConsoleCP();
    return std::make_unique<WindowsCodePage>(console != 0 ? console : GetACP());
}
#endif

}  // namespace tarabon::console
