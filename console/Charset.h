// Text in the locale's character set where that is neither UTF-8 nor the C
// locale's ASCII: what is read is turned into UTF-8 and what is written back
// into the character set, as GNU tools do. Bytes that do not convert pass
// as they are; a character the set lacks is written as "?".
//
// The conversion runs over bounded pieces, never a whole line at once, so a
// huge line costs no more memory than under UTF-8, and a character cut
// between two pieces, or one the set composes from two, comes out the same
// whatever the pieces.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "Streams.h"

namespace tarabon::console {

// The character set to convert from and to, by the locale's LC_CTYPE as
// set; empty where no conversion is needed (UTF-8, ASCII).
std::string LocaleCharsetToConvert();

// One direction of conversion, to or from UTF-8, piece by piece.
class Recoder {
public:
    // How the conversion is made: by the system's converter, or, for a
    // character set of one byte a character, by tables taken from it once.
    enum class Way { Fastest, System };

    // Throws std::runtime_error where the system cannot convert.
    Recoder(const std::string& to, const std::string& from, Way way = Way::Fastest);
    ~Recoder();
    Recoder(const Recoder&) = delete;
    Recoder& operator=(const Recoder&) = delete;

    // Room enough for any one character, as converted.
    static constexpr std::size_t kRoomForOne = 16;

    // Converts from `in` into `out` (`room` bytes, at least kRoomForOne);
    // returns how many bytes it wrote, and takes from `in` what it used. It
    // stops when `in` is used up or `out` has no room for another character.
    // A character cut short by the end of `in` is kept here until the next
    // call completes it; `last` says none will, and it passes as it is.
    std::size_t Convert(std::string_view& in, char* out, std::size_t room, bool last);
    // What is kept at the end: a cut character as it is, a character held
    // back in case the next composed with it.
    std::size_t Finish(char* out, std::size_t room);

    bool ByTables() const { return tables_ != nullptr; }

private:
    struct Tables;
    struct Piece {
        std::size_t written = 0;
        bool cut = false;  // stopped before a character cut short by the end of `in`
    };
    Piece Direct(std::string_view& in, char* out, std::size_t room, bool last);
    Piece BySystem(std::string_view& in, char* out, std::size_t room, bool last);
    Piece ByTables(std::string_view& in, char* out, std::size_t room, bool last) const;

    void* cd_;                        // the system's converter
    bool fromUtf8_;                   // else into UTF-8
    std::unique_ptr<Tables> tables_;  // for a set of one byte a character
    std::array<char, kRoomForOne> carried_{};
    std::size_t carriedSize_ = 0;  // the start of a character cut at the end of a piece
};

// Bytes from `source`, turned into UTF-8 a block at a time.
class RecodedSource : public ByteSource {
public:
    RecodedSource(ByteSource& source, const std::string& charset, Recoder::Way way = Recoder::Way::Fastest);
    long Read(char* buffer, std::size_t size, int& error) override;

private:
    ByteSource& source_;
    Recoder recoder_;
    std::unique_ptr<char[]> raw_;
    std::string_view unread_;  // of raw_
    bool ended_ = false;
    bool finished_ = false;
    std::array<char, 2 * Recoder::kRoomForOne> spill_{};  // for a read of less room than a character
    std::string_view spilt_;
};

// Lines from `lines` (the line editor's, short), each turned into UTF-8.
class RecodedLines : public LineSource {
public:
    RecodedLines(LineSource& lines, const std::string& charset);

    Result Next(std::string_view& line) override;
    bool LineInHand() const override { return lines_.LineInHand(); }
    int Error() const override { return lines_.Error(); }

private:
    LineSource& lines_;
    Recoder recoder_;
    std::string line_;
};

// UTF-8 written to `sink` in the character set, a bounded piece at a time.
class RecodedSink : public ByteSink {
public:
    RecodedSink(ByteSink& sink, const std::string& charset, Recoder::Way way = Recoder::Way::Fastest);

    bool Write(std::string_view bytes, int& error) override;
    bool Finish(int& error) override;

private:
    ByteSink& sink_;
    Recoder recoder_;
    std::unique_ptr<char[]> piece_;
};

}  // namespace tarabon::console
