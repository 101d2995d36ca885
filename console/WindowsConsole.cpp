#include "WindowsConsole.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "ConsoleText.h"

namespace tarabon::console {

namespace {

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// The console's lines, as UTF-8.
class ConsoleReader : public ByteSource {
public:
    explicit ConsoleReader(HANDLE handle) : handle_(handle) {}

    long Read(char* buffer, std::size_t size, int& error) override {
        while (given_ == pending_.size()) {
            if (ended_) return 0;
            pending_.clear();
            given_ = 0;
            wchar_t units[4096];
            DWORD got = 0;
            if (!ReadConsoleW(handle_, units, static_cast<DWORD>(std::size(units)), &got, nullptr)) {
                error = EIO;
                return -1;
            }
            ended_ = !text_.Take(std::u16string(units, units + got), pending_);
        }
        const std::size_t count = std::min(size, pending_.size() - given_);
        std::memcpy(buffer, pending_.data() + given_, count);
        given_ += count;
        return static_cast<long>(count);
    }

private:
    HANDLE handle_;
    ConsoleInputText text_;
    std::string pending_;    // UTF-8 not yet handed over
    std::size_t given_ = 0;  // of pending_
    bool ended_ = false;
};

// The program's UTF-8 shown on the console.
class ConsoleWriter : public ByteSink {
public:
    explicit ConsoleWriter(HANDLE handle) : handle_(handle) {}
    ~ConsoleWriter() override {
        int error = 0;
        Show(text_.Rest(), error);
    }

    bool Write(std::string_view bytes, int& error) override { return Show(text_.Take(bytes), error); }

private:
    bool Show(std::u16string_view text, int& error) {
        // In pieces: older consoles refuse one very large write.
        constexpr std::size_t kPiece = 8192;
        while (!text.empty()) {
            std::size_t take = std::min(text.size(), kPiece);
            if (take < text.size() && text[take - 1] >= 0xD800 && text[take - 1] < 0xDC00) --take;
            const std::wstring piece(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(take));
            DWORD put = 0;
            if (!WriteConsoleW(handle_, piece.data(), static_cast<DWORD>(take), &put, nullptr) || put == 0) {
                error = EIO;
                return false;
            }
            text.remove_prefix(put);
        }
        return true;
    }

    HANDLE handle_;
    ConsoleOutputText text_;
};

}  // namespace

bool IsConsole(int fd) {
    const HANDLE handle = HandleOf(fd);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

std::unique_ptr<ByteSource> ConsoleSource(int fd) { return std::make_unique<ConsoleReader>(HandleOf(fd)); }

std::unique_ptr<ByteSink> ConsoleSink(int fd) { return std::make_unique<ConsoleWriter>(HandleOf(fd)); }

}  // namespace tarabon::console
