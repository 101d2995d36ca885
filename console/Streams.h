// Standard input and output as tarabon-console uses them: lines read in large
// blocks, answers gathered and written in large blocks, every failure kept.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace tarabon::console {

inline constexpr std::size_t kBlockSize = 64 * 1024;

// Where bytes come from. Read returns how many it put into `buffer`, 0 at
// the end, or -1 with `error` set to the errno value.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual long Read(char* buffer, std::size_t size, int& error) = 0;
};

// Where bytes go. Write takes all of `bytes` or fails with `error` set.
// Finish writes what a sink may hold back, at the end.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool Write(std::string_view bytes, int& error) = 0;
    virtual bool Finish(int&) { return true; }
};

class FileSource : public ByteSource {
public:
    explicit FileSource(int fd) : fd_(fd) {}
    long Read(char* buffer, std::size_t size, int& error) override;

private:
    int fd_;
};

class FileSink : public ByteSink {
public:
    explicit FileSink(int fd) : fd_(fd) {}
    bool Write(std::string_view bytes, int& error) override;

private:
    int fd_;
};

// Where the person's lines come from.
class LineSource {
public:
    enum class Result { Line, End, Failed };

    virtual ~LineSource() = default;
    // The next line, without its line break. The view holds until the next call.
    virtual Result Next(std::string_view& line) = 0;
    // The lines in hand as one text, for one walk over them all: each line
    // with the LF that ends it, and a byte after the text that may be read.
    // The first line comes as Next gives it, then only lines already in
    // hand, so it waits no longer than Next. Where the input ends inside a
    // line, or a line holds an LF of its own, that line comes alone, as it
    // stands, `oneLine` set. The view holds until the next call. A source
    // that keeps one line at a time gives one.
    virtual Result NextBlock(std::string_view& block, bool& oneLine);
    // Up to `most` lines (at least one) into `lines`, `count` set to how
    // many, waiting no longer than Next; this one gives one, by Next.
    virtual Result NextLines(std::string_view* lines, std::size_t most, std::size_t& count);
    // True when the next line is already in hand, so Next will not wait.
    virtual bool LineInHand() const = 0;
    // The errno value behind Failed.
    virtual int Error() const = 0;

private:
    std::string block_;  // the one line NextBlock gives, with its LF
};

// Bytes in one piece of memory that grows without being filled first; a
// growth that cannot be had throws std::bad_alloc.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    ~ByteBuffer();

    char* data() const { return data_; }
    std::size_t capacity() const { return capacity_; }
    // Room for at least `size` bytes, the first `kept` of them kept.
    void Reserve(std::size_t size, std::size_t kept);

private:
    char* data_ = nullptr;
    std::size_t capacity_ = 0;
};

// Lines split at LF; one CR right before that LF belongs to the line break.
// A last line that the input ends without an LF is a line too. Reads
// `block` bytes at a time; a line longer than that is gathered whole.
class LineReader : public LineSource {
public:
    explicit LineReader(ByteSource& source, std::size_t block = kBlockSize)
        : source_(source), block_(block == 0 ? 1 : block) {}

    Result Next(std::string_view& line) override;
    // Lines in hand lie in the buffer, which only a read moves.
    Result NextBlock(std::string_view& block, bool& oneLine) override;
    bool LineInHand() const override;
    int Error() const override { return error_; }

private:
    ByteSource& source_;
    std::size_t block_;
    ByteBuffer buffer_;
    std::size_t end_ = 0;               // bytes in the buffer
    std::size_t begin_ = 0;             // start of the unread bytes
    mutable std::size_t scanned_ = 0;   // bytes from begin_ known to hold no LF
    mutable const char* lf_ = nullptr;  // the next LF, where already found
    bool ended_ = false;
    int error_ = 0;
};

// Gathers bytes in one block and writes it when full; a piece larger than
// the block goes to the sink as it is, not copied.
class BlockWriter {
public:
    explicit BlockWriter(ByteSink& sink, std::size_t block = kBlockSize);

    void Append(std::string_view bytes) {
        if (bytes.size() <= size_ - used_) {
            if (!bytes.empty()) std::memcpy(block_.get() + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
            return;
        }
        AppendLarge(bytes);
    }
    void Append(char byte) { Append(std::string_view(&byte, 1)); }
    // Two pieces, one after the other, room for both seen at once; the
    // first must lie somewhere, even when empty.
    void Append(std::string_view first, std::string_view second) {
        if (first.size() + second.size() <= size_ - used_) {
            std::memcpy(block_.get() + used_, first.data(), first.size());
            std::memcpy(block_.get() + used_ + first.size(), second.data(), second.size());
            used_ += first.size() + second.size();
            return;
        }
        Append(first);
        Append(second);
    }
    // Writes what is gathered. False once any write has failed.
    bool Flush();
    // Flush, and the sink's own end.
    bool Finish();
    bool Failed() const { return error_ != 0; }
    int Error() const { return error_; }

private:
    void AppendLarge(std::string_view bytes);

    ByteSink& sink_;
    std::size_t size_;
    std::unique_ptr<char[]> block_;
    std::size_t used_ = 0;
    int error_ = 0;
};

}  // namespace tarabon::console
