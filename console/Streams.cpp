#include "Streams.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tarabon::console {

namespace {
constexpr std::size_t kReadBlock = 64 * 1024;
constexpr std::size_t kWriteBlock = 64 * 1024;
// What one call reads or writes at most: every platform's count type holds it.
constexpr std::size_t kMostAtOnce = std::size_t{1} << 30;
}  // namespace

long FileSource::Read(char* buffer, std::size_t size, int& error) {
    while (true) {
        const ssize_t got = ::read(fd_, buffer, static_cast<unsigned>(std::min(size, kMostAtOnce)));
        if (got >= 0) return static_cast<long>(got);
        if (errno == EINTR) continue;
        error = errno;
        return -1;
    }
}

bool FileSink::Write(std::string_view bytes, int& error) {
    while (!bytes.empty()) {
        const ssize_t put =
            ::write(fd_, bytes.data(), static_cast<unsigned>(std::min(bytes.size(), kMostAtOnce)));
        if (put < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

bool LineReader::LineInHand() const {
    if (begin_ >= buffer_.size()) return false;
    if (ended_) return true;
    return std::memchr(buffer_.data() + begin_ + scanned_, '\n', buffer_.size() - begin_ - scanned_) !=
           nullptr;
}

LineReader::Result LineReader::Next(std::string_view& line) {
    while (true) {
        const char* start = buffer_.data() + begin_;
        const std::size_t unread = buffer_.size() - begin_;
        const void* lf = std::memchr(start + scanned_, '\n', unread - scanned_);
        if (lf != nullptr) {
            std::size_t length = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
            begin_ += length + 1;
            scanned_ = 0;
            // One CR before the LF belongs to the line break.
            if (length > 0 && start[length - 1] == '\r') --length;
            line = std::string_view(start, length);
            return Result::Line;
        }
        scanned_ = unread;
        if (ended_) {
            if (unread == 0) return Result::End;
            // The input ended inside a line: that line is whole as it stands.
            line = std::string_view(start, unread);
            begin_ = buffer_.size();
            scanned_ = 0;
            return Result::Line;
        }
        if (error_ != 0) return Result::Failed;

        // Keep only the unread part, then read a block after it.
        if (begin_ > 0) {
            buffer_.erase(0, begin_);
            begin_ = 0;
        }
        const std::size_t kept = buffer_.size();
        buffer_.resize(kept + kReadBlock);
        const long got = source_.Read(buffer_.data() + kept, kReadBlock, error_);
        buffer_.resize(kept + static_cast<std::size_t>(got > 0 ? got : 0));
        if (got == 0) ended_ = true;
        if (got < 0) return Result::Failed;
    }
}

void BlockWriter::Append(std::string_view bytes) {
    if (error_ != 0) return;
    pending_.append(bytes);
    if (pending_.size() >= kWriteBlock) Flush();
}

bool BlockWriter::Flush() {
    if (error_ == 0 && !pending_.empty()) sink_.Write(pending_, error_);
    pending_.clear();
    return error_ == 0;
}

}  // namespace tarabon::console
