#include "Streams.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>

namespace tarabon::console {

namespace {
// What one call reads or writes at most: every platform's count type holds it.
constexpr std::size_t kMostAtOnce = std::size_t{1} << 30;
}  // namespace

long FileSource::Read(char* buffer, std::size_t size, int& error) {
    while (true) {
        const auto got = ::read(fd_, buffer, static_cast<unsigned>(std::min(size, kMostAtOnce)));
        if (got >= 0) return static_cast<long>(got);
        if (errno == EINTR) continue;
        error = errno;
        return -1;
    }
}

bool FileSink::Write(std::string_view bytes, int& error) {
    while (!bytes.empty()) {
        const auto put =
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

ByteBuffer::~ByteBuffer() { std::free(data_); }

void ByteBuffer::Reserve(std::size_t size, std::size_t kept) {
    if (size <= capacity_) return;
    // Half as much again: a huge line holds little more than itself. Large
    // blocks are moved by the system without a copy, so growing costs little.
    std::size_t grown = capacity_ + capacity_ / 2;
    if (grown < size) grown = size;
    void* moved = nullptr;
    if (kept == 0) {
        std::free(data_);
        data_ = nullptr;
        capacity_ = 0;
        moved = std::malloc(grown);
    } else {
        moved = std::realloc(data_, grown);
    }
    if (moved == nullptr) throw std::bad_alloc();
    data_ = static_cast<char*>(moved);
    capacity_ = grown;
}

LineSource::Result LineSource::NextLines(std::string_view* lines, std::size_t, std::size_t& count) {
    const Result got = Next(lines[0]);
    count = got == Result::Line ? 1 : 0;
    return got;
}

LineSource::Result LineSource::NextBlock(std::string_view& block, bool& oneLine) {
    std::string_view line;
    const Result got = Next(line);
    if (got != Result::Line) return got;
    oneLine = line.find('\n') != std::string_view::npos;
    if (oneLine) {
        block = line;
        return got;
    }
    block_.assign(line);
    block_ += '\n';
    block = block_;  // the string's own terminating byte follows
    return got;
}

LineReader::Result LineReader::NextBlock(std::string_view& block, bool& oneLine) {
    std::string_view first;
    const Result got = LineReader::Next(first);
    if (got != Result::Line) return got;
    const char* const start = first.data();
    const char* const data = buffer_.data();
    // Ended by the input, not by an LF: alone, as it stands.
    oneLine = start + first.size() == data + begin_;
    if (oneLine) {
        block = first;
        return got;
    }
    // The lines the buffer holds whole go with it, up to the last LF.
    const std::string_view unread(data + begin_, end_ - begin_);
    const std::size_t last = unread.rfind('\n');
    if (last != std::string_view::npos) {
        begin_ += last + 1;
        scanned_ = 0;
        lf_ = nullptr;
    }
    block = std::string_view(start, static_cast<std::size_t>(data + begin_ - start));
    return got;
}

bool LineReader::LineInHand() const {
    if (begin_ >= end_) return false;
    if (ended_ || lf_ != nullptr) return true;
    // What is found here, Next need not look for again.
    const char* from = buffer_.data() + begin_ + scanned_;
    lf_ = static_cast<const char*>(std::memchr(from, '\n', end_ - begin_ - scanned_));
    if (lf_ == nullptr) scanned_ = end_ - begin_;
    return lf_ != nullptr;
}

LineReader::Result LineReader::Next(std::string_view& line) {
    while (true) {
        const char* start = buffer_.data() + begin_;
        const std::size_t unread = end_ - begin_;
        const char* lf = lf_;
        if (lf == nullptr && unread > scanned_)
            lf = static_cast<const char*>(std::memchr(start + scanned_, '\n', unread - scanned_));
        lf_ = nullptr;
        if (lf != nullptr) {
            std::size_t length = static_cast<std::size_t>(lf - start);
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
            begin_ = end_;
            scanned_ = 0;
            return Result::Line;
        }
        if (error_ != 0) return Result::Failed;

        // Keep only the unread part, then read a block after it.
        if (begin_ > 0) {
            if (unread > 0) std::memmove(buffer_.data(), start, unread);
            begin_ = 0;
            end_ = unread;
        }
        // One byte more than is read: the walk over a block may look at the
        // byte after its last LF.
        buffer_.Reserve(end_ + block_ + 1, end_);
        const long got = source_.Read(buffer_.data() + end_, buffer_.capacity() - end_ - 1, error_);
        if (got > 0) end_ += static_cast<std::size_t>(got);
        if (got == 0) ended_ = true;
        if (got < 0) return Result::Failed;
    }
}

BlockWriter::BlockWriter(ByteSink& sink, std::size_t block)
    : sink_(sink), size_(block == 0 ? 1 : block), block_(std::make_unique_for_overwrite<char[]>(size_)) {}

void BlockWriter::AppendLarge(std::string_view bytes) {
    // Fill the block and write it; what is left is written from where it
    // lies if it would fill another block, else gathered.
    const std::size_t room = size_ - used_;
    std::memcpy(block_.get() + used_, bytes.data(), room);
    used_ = size_;
    bytes.remove_prefix(room);
    if (!Flush()) return;
    if (bytes.size() >= size_) {
        if (error_ == 0) sink_.Write(bytes, error_);
        return;
    }
    std::memcpy(block_.get(), bytes.data(), bytes.size());
    used_ = bytes.size();
}

bool BlockWriter::Flush() {
    if (error_ == 0 && used_ > 0) sink_.Write(std::string_view(block_.get(), used_), error_);
    used_ = 0;
    return error_ == 0;
}

bool BlockWriter::Finish() {
    if (!Flush()) return false;
    sink_.Finish(error_);
    return error_ == 0;
}

}  // namespace tarabon::console
