// Standard input and output as tarabon-console uses them: lines read in large
// blocks, answers gathered and written in large blocks, every failure kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarabon::console {

// Where bytes come from. Read returns how many it put into `buffer`, 0 at
// the end, or -1 with `error` set to the errno value.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual long Read(char* buffer, std::size_t size, int& error) = 0;
};

// Where bytes go. Write takes all of `bytes` or fails with `error` set.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool Write(std::string_view bytes, int& error) = 0;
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
    // True when the next line is already in hand, so Next will not wait.
    virtual bool LineInHand() const = 0;
    // The errno value behind Failed.
    virtual int Error() const = 0;
};

// Lines split at LF; one CR right before that LF belongs to the line break.
// A last line that the input ends without an LF is a line too.
class LineReader : public LineSource {
public:
    explicit LineReader(ByteSource& source) : source_(source) {}

    Result Next(std::string_view& line) override;
    bool LineInHand() const override;
    int Error() const override { return error_; }

private:
    ByteSource& source_;
    std::string buffer_;
    std::size_t begin_ = 0;    // start of the unread bytes
    std::size_t scanned_ = 0;  // bytes from begin_ known to hold no LF
    bool ended_ = false;
    int error_ = 0;
};

class BlockWriter {
public:
    explicit BlockWriter(ByteSink& sink) : sink_(sink) {}

    // Gathers `bytes`; writes the gathered block once it is large.
    void Append(std::string_view bytes);
    // Writes what is gathered. False once any write has failed.
    bool Flush();
    bool Failed() const { return error_ != 0; }
    int Error() const { return error_; }

private:
    ByteSink& sink_;
    std::string pending_;
    int error_ = 0;
};

}  // namespace tarabon::console
