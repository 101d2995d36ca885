// Text in the locale's character set where that is neither UTF-8 nor the C
// locale's ASCII: lines read are turned into UTF-8 and what is written back
// into the character set, as GNU tools do. Bytes that do not convert pass
// as they are; a character the set lacks is written as "?".
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Streams.h"

namespace tarabon::console {

class Recoder;

// The character set to convert from and to, by the locale's LC_CTYPE as
// set; empty where no conversion is needed (UTF-8, ASCII).
std::string LocaleCharsetToConvert();

// Lines from `lines`, each turned into UTF-8.
class RecodedLines : public LineSource {
public:
    // Throws std::runtime_error where the system cannot convert `charset`.
    RecodedLines(LineSource& lines, const std::string& charset);
    ~RecodedLines() override;

    Result Next(std::string_view& line) override;
    bool LineInHand() const override { return lines_.LineInHand(); }
    int Error() const override { return lines_.Error(); }

private:
    LineSource& lines_;
    std::unique_ptr<Recoder> recoder_;
    std::string line_;
};

// UTF-8 written to `sink` in the character set. A character cut between two
// writes is held back until the rest comes, or Finish.
class RecodedSink : public ByteSink {
public:
    RecodedSink(ByteSink& sink, const std::string& charset);
    ~RecodedSink() override;

    bool Write(std::string_view bytes, int& error) override;
    bool Finish(int& error) override;

private:
    ByteSink& sink_;
    std::unique_ptr<Recoder> recoder_;
    std::string held_;  // the start of a character cut at the end of a write
    std::string out_;
};

}  // namespace tarabon::console
