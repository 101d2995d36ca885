#include "Charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tarabon::console {

namespace {

constexpr std::size_t kPiece = kBlockSize;  // what one conversion writes at most
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 character that starts `text`, 0 where it is no
// whole character, or -1 where it may be one cut short.
inline int Utf8Length(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const int length = lead < 0x80   ? 1
                       : lead < 0xC2 ? 0
                       : lead < 0xE0 ? 2
                       : lead < 0xF0 ? 3
                       : lead < 0xF5 ? 4
                                     : 0;
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= text.size()) return -1;
        if (!IsContinuation(static_cast<unsigned char>(text[static_cast<std::size_t>(i)]))) return 0;
    }
    return length;
}

// The character a whole UTF-8 sequence of `length` bytes stands for, or
// none (overlong, a surrogate, beyond U+10FFFF), as the system's converter
// refuses it.
constexpr char32_t kNotACharacter = 0xFFFFFFFF;
char32_t Decoded(const unsigned char* at, int length) {
    switch (length) {
        case 1:
            return at[0];
        case 2:
            return (char32_t{at[0] & 0x1Fu} << 6) | (at[1] & 0x3Fu);
        case 3: {
            if ((at[0] == 0xE0 && at[1] < 0xA0) || (at[0] == 0xED && at[1] > 0x9F)) return kNotACharacter;
            return (char32_t{at[0] & 0x0Fu} << 12) | (char32_t{at[1] & 0x3Fu} << 6) | (at[2] & 0x3Fu);
        }
        default:
            if ((at[0] == 0xF0 && at[1] < 0x90) || (at[0] == 0xF4 && at[1] > 0x8F)) return kNotACharacter;
            return (char32_t{at[0] & 0x07u} << 18) | (char32_t{at[1] & 0x3Fu} << 12) |
                   (char32_t{at[2] & 0x3Fu} << 6) | (at[3] & 0x3Fu);
    }
}

// A mark that composes with the letter before it: a set that has such marks
// may compose or split characters in converting, which a table of single
// bytes cannot do.
bool IsCombining(char32_t c) {
    constexpr std::pair<char32_t, char32_t> kMarks[] = {
        {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F},
        {0x0670, 0x0670}, {0x06D6, 0x06ED}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},
        {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F},
    };
    for (const auto& [first, last] : kMarks)
        if (c >= first && c <= last) return true;
    return false;
}

// One piece through a converter alone, from its initial state, and what
// came of it: its output, or no character (a byte of none), or neither
// (the start of a longer one, or a character held back to compose).
enum class Alone { Converted, NoCharacter, Other };
Alone ConvertAlone(iconv_t cd, std::string_view in, std::string& converted) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char out[Recoder::kRoomForOne];
    char* from = const_cast<char*>(in.data());
    std::size_t fromLeft = in.size();
    char* to = out;
    std::size_t toLeft = sizeof out;
    if (iconv(cd, &from, &fromLeft, &to, &toLeft) == static_cast<std::size_t>(-1))
        return errno == EILSEQ ? Alone::NoCharacter : Alone::Other;
    const bool held = toLeft == sizeof out;
    iconv(cd, nullptr, nullptr, &to, &toLeft);
    converted.assign(out, sizeof out - toLeft);
    return held || fromLeft != 0 ? Alone::Other : Alone::Converted;
}

}  // namespace

// A set of one byte a character, as the system converts it: each byte's
// UTF-8, and each character's byte.
struct Recoder::Tables {
    std::array<std::uint32_t, 256>
        utf8Of{};  // the bytes, first lowest, and the length in the top byte; 0: none
    std::array<std::int16_t, 0x800> byteOfShort{};               // below U+0800, or -1
    std::vector<std::pair<char32_t, unsigned char>> byteOfLong;  // from U+0800 on, in order
    // By the two bytes where a character starts, first high: the byte written,
    // and in the high byte how many bytes it took; 0 where the character is
    // longer or no UTF-8.
    std::vector<std::uint16_t> byPair;

    // None where the set is not one byte a character that converts byte by byte.
    static std::unique_ptr<Tables> Probe(const std::string& charset);

    int ByteOf(char32_t c) const {
        if (c < byteOfShort.size()) return byteOfShort[c];
        const auto found = std::lower_bound(byteOfLong.begin(), byteOfLong.end(), std::make_pair(c, '\0'),
                                            [](const auto& a, const auto& b) { return a.first < b.first; });
        return found != byteOfLong.end() && found->first == c ? found->second : -1;
    }
};

std::unique_ptr<Recoder::Tables> Recoder::Tables::Probe(const std::string& charset) {
    const iconv_t decoder = iconv_open("UTF-8", charset.c_str());
    if (decoder == kNoConverter) return nullptr;
    const iconv_t encoder = iconv_open(charset.c_str(), "UTF-8");
    if (encoder == kNoConverter) {
        iconv_close(decoder);
        return nullptr;
    }
    auto tables = std::make_unique<Tables>();
    tables->byteOfShort.fill(-1);
    bool single = true;
    for (unsigned b = 0; b < 256 && single; ++b) {
        const char byte = static_cast<char>(b);
        std::string utf8;
        const Alone alone = ConvertAlone(decoder, std::string_view(&byte, 1), utf8);
        // A byte of no character passes as it is; the start of a longer one
        // means a set of more than one byte a character.
        if (alone == Alone::NoCharacter) continue;
        if (alone != Alone::Converted) {
            single = false;
            break;
        }
        const int length = Utf8Length(utf8);
        if (length <= 0 || static_cast<std::size_t>(length) != utf8.size() || length > 3) {
            single = false;
            break;
        }
        const char32_t c = Decoded(reinterpret_cast<const unsigned char*>(utf8.data()), length);
        if ((b < 0x80 && c != b) || IsCombining(c)) {
            single = false;
            break;
        }
        std::uint32_t packed = static_cast<std::uint32_t>(length) << 24;
        for (int i = 0; i < length; ++i)
            packed |= std::uint32_t{static_cast<unsigned char>(utf8[static_cast<std::size_t>(i)])} << (8 * i);
        tables->utf8Of[b] = packed;
        // The byte the system writes for this character, which need not be
        // this one where two bytes read as one character.
        std::string back;
        if (ConvertAlone(encoder, utf8, back) != Alone::Converted || back.size() != 1) {
            single = false;
            break;
        }
        const auto to = static_cast<unsigned char>(back[0]);
        if (c < tables->byteOfShort.size())
            tables->byteOfShort[c] = to;
        else if (tables->ByteOf(c) < 0)
            tables->byteOfLong.insert(
                std::upper_bound(tables->byteOfLong.begin(), tables->byteOfLong.end(), std::make_pair(c, to)),
                {c, to});
    }
    iconv_close(decoder);
    iconv_close(encoder);
    if (!single) return nullptr;
    tables->byPair.assign(0x10000, 0);
    for (unsigned first = 0; first < 0xE0; ++first)
        for (unsigned second = 0; second < 0x100; ++second) {
            std::uint16_t& step = tables->byPair[(first << 8) | second];
            if (first < 0x80) {
                step = static_cast<std::uint16_t>(0x100 | first);
            } else if (first >= 0xC2 && IsContinuation(static_cast<unsigned char>(second))) {
                const int byte = tables->byteOfShort[((first & 0x1Fu) << 6) | (second & 0x3Fu)];
                step = static_cast<std::uint16_t>(0x200 | (byte < 0 ? '?' : byte));
            }
        }
    return tables;
}

Recoder::Recoder(const std::string& to, const std::string& from, Way way)
    : cd_(iconv_open(to.c_str(), from.c_str())), fromUtf8_(from == "UTF-8") {
    if (cd_ == kNoConverter) throw std::runtime_error("cannot convert " + from + " to " + to);
    if (way == Way::Fastest) tables_ = Tables::Probe(fromUtf8_ ? to : from);
}

Recoder::~Recoder() { iconv_close(static_cast<iconv_t>(cd_)); }

Recoder::Piece Recoder::Direct(std::string_view& in, char* out, std::size_t room, bool last) {
    return tables_ ? ByTables(in, out, room, last) : BySystem(in, out, room, last);
}

std::size_t Recoder::Convert(std::string_view& in, char* out, std::size_t room, bool last) {
    std::size_t written = 0;
    if (carriedSize_ > 0) {
        // The cut character first, completed from the start of `in`: a
        // character is shorter than kRoomForOne, so this joined piece holds
        // it whole where `in` goes on long enough.
        std::array<char, 3 * kRoomForOne> joined;
        const std::size_t added = std::min(in.size(), kRoomForOne);
        std::memcpy(joined.data(), carried_.data(), carriedSize_);
        if (added > 0) std::memcpy(joined.data() + carriedSize_, in.data(), added);
        std::string_view rest(joined.data(), carriedSize_ + added);
        const bool allOfIn = added == in.size();
        const Piece piece = Direct(rest, out, room, last && allOfIn);
        written = piece.written;
        const std::size_t used = carriedSize_ + added - rest.size();
        if (used < carriedSize_) {
            if (piece.cut && allOfIn && rest.size() <= carried_.size()) {
                // Still cut short: all of `in` joins what is carried.
                std::memcpy(carried_.data(), rest.data(), rest.size());
                carriedSize_ = rest.size();
                in.remove_prefix(added);
            } else {  // no room for it yet
                std::memmove(carried_.data(), carried_.data() + used, carriedSize_ - used);
                carriedSize_ -= used;
            }
            return written;
        }
        in.remove_prefix(used - carriedSize_);
        carriedSize_ = 0;
    }
    const Piece piece = Direct(in, out + written, room - written, last);
    written += piece.written;
    if (piece.cut && in.size() <= carried_.size()) {
        std::memcpy(carried_.data(), in.data(), in.size());
        carriedSize_ = in.size();
        in = {};
    }
    return written;
}

std::size_t Recoder::Finish(char* out, std::size_t room) {
    std::string_view none;
    std::size_t written = Convert(none, out, room, true);
    if (carriedSize_ > 0 || tables_) return written;
    // The converter's own state: a character it held back to compose.
    char* to = out + written;
    std::size_t toLeft = room - written;
    iconv(static_cast<iconv_t>(cd_), nullptr, nullptr, &to, &toLeft);
    return room - toLeft;
}

Recoder::Piece Recoder::BySystem(std::string_view& in, char* out, std::size_t room, bool last) {
    const auto cd = static_cast<iconv_t>(cd_);
    Piece piece;
    while (!in.empty()) {
        char* from = const_cast<char*>(in.data());
        std::size_t fromLeft = in.size();
        char* to = out + piece.written;
        std::size_t toLeft = room - piece.written;
        const std::size_t done = iconv(cd, &from, &fromLeft, &to, &toLeft);
        const int error = errno;
        piece.written = room - toLeft;
        in.remove_prefix(in.size() - fromLeft);
        // The state is kept from piece to piece: a character the set may
        // compose with the next is held back until the next comes.
        if (done != static_cast<std::size_t>(-1) || error == E2BIG || piece.written == room) break;
        int length = error == EINVAL ? -1 : 1;
        if (fromUtf8_ && error == EILSEQ) length = Utf8Length(in);
        if (length < 0 && !last) {
            piece.cut = true;
            break;
        }
        // A character the set lacks is a "?"; a byte that converts to
        // nothing, or a character the input ends inside of, passes as it is.
        const bool lacking = fromUtf8_ && length > 0;
        out[piece.written++] = lacking ? '?' : in.front();
        in.remove_prefix(lacking ? static_cast<std::size_t>(length) : 1);
    }
    return piece;
}

Recoder::Piece Recoder::ByTables(std::string_view& in, char* out, std::size_t room, bool last) const {
    const Tables& tables = *tables_;
    const auto* at = reinterpret_cast<const unsigned char*>(in.data());
    const auto* const end = at + in.size();
    Piece piece;
    char* to = out;
    if (!fromUtf8_) {
        // Four bytes stored for each, of which the character's are kept.
        while (at < end && static_cast<std::size_t>(to - out) + 4 <= room) {
            const auto left = static_cast<std::size_t>(end - at);
            const std::size_t roomLeft = room - static_cast<std::size_t>(to - out);
            const unsigned char* const stop = at + std::min(left, roomLeft / 4);
            // By branches on the byte and on the length, which are
            // predicted: where the length came from the lookup, the next
            // character's write would wait on this one's load.
            for (; at < stop; ++at) {
                if (*at < 0x80) {  // as it is, whether or not the set has it
                    *to++ = static_cast<char>(*at);
                    continue;
                }
                const std::uint32_t packed = tables.utf8Of[*at];
                const std::uint32_t bytes = packed & 0xFFFFFF;
                std::memcpy(to, &bytes, 4);
                if (packed >> 24 == 2) {
                    to += 2;
                } else if (packed == 0) {
                    *to++ = static_cast<char>(*at);
                } else {
                    to += packed >> 24;
                }
            }
        }
        in.remove_prefix(static_cast<std::size_t>(at - reinterpret_cast<const unsigned char*>(in.data())));
        piece.written = static_cast<std::size_t>(to - out);
        return piece;
    }
    char* const full = out + room;
    while (at < end && to < full) {
        // The most of the text these sets hold: a byte of ASCII, or a
        // character of two bytes by one lookup of both. The branches are
        // predicted, so the next character's reads need not wait on this
        // one's lookup, as they would if the length came from it.
        if (*at < 0x80) {
            *to++ = static_cast<char>(*at++);
            continue;
        }
        if (end - at >= 2) {
            const std::uint16_t step = tables.byPair[(unsigned{at[0]} << 8) | at[1]];
            if (step != 0) {  // from 0x80 on, two bytes each
                *to++ = static_cast<char>(step & 0xFF);
                at += 2;
                continue;
            }
        }
        const std::string_view rest(reinterpret_cast<const char*>(at), static_cast<std::size_t>(end - at));
        const int length = Utf8Length(rest);
        if (length < 0 && !last) {
            piece.cut = true;
            break;
        }
        if (length <= 0) {  // no UTF-8, or cut short at the very end: as it is
            *to++ = static_cast<char>(*at++);
            continue;
        }
        const char32_t c = Decoded(at, length);
        const int byte = c == kNotACharacter ? -1 : tables.ByteOf(c);
        *to++ = byte < 0 ? '?' : static_cast<char>(byte);
        at += length;
    }
    in.remove_prefix(static_cast<std::size_t>(at - reinterpret_cast<const unsigned char*>(in.data())));
    piece.written = static_cast<std::size_t>(to - out);
    return piece;
}

std::string LocaleCharsetToConvert() {
    const std::string codeset = nl_langinfo(CODESET);
    if (codeset == "UTF-8" || codeset == "ANSI_X3.4-1968") return "";
    return codeset;
}

RecodedSource::RecodedSource(ByteSource& source, const std::string& charset, Recoder::Way way)
    : source_(source),
      recoder_("UTF-8", charset, way),
      raw_(std::make_unique_for_overwrite<char[]>(kBlockSize)) {}

long RecodedSource::Read(char* buffer, std::size_t size, int& error) {
    if (size == 0) return 0;
    while (true) {
        if (!spilt_.empty()) {
            const std::size_t n = std::min(size, spilt_.size());
            std::memcpy(buffer, spilt_.data(), n);
            spilt_.remove_prefix(n);
            return static_cast<long>(n);
        }
        if (unread_.empty() && !ended_) {
            const long got = source_.Read(raw_.get(), kBlockSize, error);
            if (got < 0) return -1;
            ended_ = got == 0;
            unread_ = std::string_view(raw_.get(), static_cast<std::size_t>(got));
        }
        // Less room than a character takes: converted apart, then handed out.
        const bool small = size < Recoder::kRoomForOne;
        char* const to = small ? spill_.data() : buffer;
        const std::size_t room = small ? spill_.size() : size;
        std::size_t written = recoder_.Convert(unread_, to, room, ended_);
        if (written == 0 && ended_ && unread_.empty() && !finished_) {
            finished_ = true;
            written = recoder_.Finish(to, room);
        }
        if (written == 0) {
            if (ended_ && unread_.empty()) return 0;
            continue;  // a character cut at the end of the block: read on
        }
        if (!small) return static_cast<long>(written);
        spilt_ = std::string_view(spill_.data(), written);
    }
}

RecodedLines::RecodedLines(LineSource& lines, const std::string& charset)
    : lines_(lines), recoder_("UTF-8", charset) {}

LineSource::Result RecodedLines::Next(std::string_view& line) {
    std::string_view raw;
    const Result got = lines_.Next(raw);
    if (got != Result::Line) return got;
    line_.clear();
    char piece[256];
    while (!raw.empty()) line_.append(piece, recoder_.Convert(raw, piece, sizeof piece, true));
    line_.append(piece, recoder_.Finish(piece, sizeof piece));
    line = line_;
    return Result::Line;
}

RecodedSink::RecodedSink(ByteSink& sink, const std::string& charset, Recoder::Way way)
    : sink_(sink), recoder_(charset, "UTF-8", way), piece_(std::make_unique_for_overwrite<char[]>(kPiece)) {}

bool RecodedSink::Write(std::string_view bytes, int& error) {
    while (!bytes.empty()) {
        const std::size_t written = recoder_.Convert(bytes, piece_.get(), kPiece, false);
        if (written > 0 && !sink_.Write(std::string_view(piece_.get(), written), error)) return false;
    }
    return true;
}

bool RecodedSink::Finish(int& error) {
    const std::size_t written = recoder_.Finish(piece_.get(), kPiece);
    return (written == 0 || sink_.Write(std::string_view(piece_.get(), written), error)) &&
           sink_.Finish(error);
}

}  // namespace tarabon::console
