#include "Charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <stdexcept>

namespace tarabon::console {

namespace {

// The length of the UTF-8 character that starts `text`, 0 where it is no
// whole character, or -1 where it may be one cut short.
int Utf8Length(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const int length = lead < 0x80   ? 1
                       : lead < 0xC2 ? 0
                       : lead < 0xE0 ? 2
                       : lead < 0xF0 ? 3
                       : lead < 0xF5 ? 4
                                     : 0;
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= text.size()) return -1;
        if ((static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

}  // namespace

// One iconv conversion, run over whole pieces of text.
class Recoder {
public:
    Recoder(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("cannot convert " + from + " to " + to);
    }
    ~Recoder() { iconv_close(cd_); }
    Recoder(const Recoder&) = delete;
    Recoder& operator=(const Recoder&) = delete;

    enum class Stop { Done, Invalid, Cut };

    // Converts as much of `in` as it can, appending to `out`; `in` keeps
    // what is left, which starts where the conversion stopped.
    Stop Convert(std::string_view& in, std::string& out) {
        while (true) {
            const std::size_t start = out.size();
            const std::size_t room = in.size() * 4 + 16;
            out.resize(start + room);
            char* from = const_cast<char*>(in.data());
            std::size_t fromLeft = in.size();
            char* to = out.data() + start;
            std::size_t toLeft = room;
            const std::size_t done = iconv(cd_, &from, &fromLeft, &to, &toLeft);
            const int error = errno;
            out.resize(start + room - toLeft);
            in.remove_prefix(in.size() - fromLeft);
            if (done != static_cast<std::size_t>(-1)) {
                // Back to the initial shift state, for the piece after.
                std::size_t endLeft = 16;
                out.resize(out.size() + endLeft);
                char* end = out.data() + out.size() - endLeft;
                iconv(cd_, nullptr, nullptr, &end, &endLeft);
                out.resize(out.size() - endLeft);
                return Stop::Done;
            }
            if (error == E2BIG) continue;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            return error == EINVAL ? Stop::Cut : Stop::Invalid;
        }
    }

private:
    iconv_t cd_;
};

std::string LocaleCharsetToConvert() {
    const std::string codeset = nl_langinfo(CODESET);
    if (codeset == "UTF-8" || codeset == "ANSI_X3.4-1968") return "";
    return codeset;
}

RecodedLines::RecodedLines(LineSource& lines, const std::string& charset)
    : lines_(lines), recoder_(std::make_unique<Recoder>("UTF-8", charset)) {}

RecodedLines::~RecodedLines() = default;

LineSource::Result RecodedLines::Next(std::string_view& line) {
    std::string_view raw;
    const Result got = lines_.Next(raw);
    if (got != Result::Line) return got;
    line_.clear();
    while (!raw.empty()) {
        if (recoder_->Convert(raw, line_) == Recoder::Stop::Done) break;
        // A byte that does not convert, or a character the line ends inside
        // of, passes as it is.
        line_ += raw.front();
        raw.remove_prefix(1);
    }
    line = line_;
    return Result::Line;
}

RecodedSink::RecodedSink(ByteSink& sink, const std::string& charset)
    : sink_(sink), recoder_(std::make_unique<Recoder>(charset, "UTF-8")) {}

RecodedSink::~RecodedSink() = default;

bool RecodedSink::Write(std::string_view bytes, int& error) {
    out_.clear();
    std::string joined;
    if (!held_.empty()) {
        joined = held_ + std::string(bytes);
        held_.clear();
        bytes = joined;
    }
    while (!bytes.empty()) {
        if (recoder_->Convert(bytes, out_) == Recoder::Stop::Done) break;
        const int length = Utf8Length(bytes);
        if (length < 0) {  // cut short by the end of this write
            held_.assign(bytes);
            break;
        }
        // A character the set lacks is a "?"; a byte that is no UTF-8 passes as it is.
        out_ += length > 0 ? '?' : bytes.front();
        bytes.remove_prefix(length > 0 ? static_cast<std::size_t>(length) : 1);
    }
    return out_.empty() || sink_.Write(out_, error);
}

bool RecodedSink::Finish(int& error) {
    // A character the output ended inside of passes as it is.
    const std::string rest = std::move(held_);
    held_.clear();
    return rest.empty() || sink_.Write(rest, error);
}

}  // namespace tarabon::console
