// Lines that other Windows programs hand over through a pipe or a file: cmd's
// echo writes in the console's code page, Notepad's "ANSI" files are in the
// system's ANSI code page, and Notepad's UTF-8 files begin with a BOM. A
// line that is valid UTF-8 is taken as it is, byte for byte (so a short
// line that reads as both is UTF-8); any other is read in the code page.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Streams.h"

namespace tarabon::console {

// True for well-formed UTF-8: no overlong forms, no surrogates, nothing
// past U+10FFFF, no letter cut off.
bool IsUtf8(std::string_view bytes);

// Turns `bytes` in a code page into UTF-8 (the platform's conversion).
class CodePageDecoder {
public:
    virtual ~CodePageDecoder() = default;
    virtual std::string ToUtf8(std::string_view bytes) const = 0;
};

#ifdef _WIN32
// The console's input code page, or the system's ANSI code page where the
// program has no console.
std::unique_ptr<CodePageDecoder> InputCodePageDecoder();
#endif

// Lines from `lines`, each as UTF-8: as they are where they are UTF-8,
// decoded where not; the BOM at the very start of the input dropped.
class CodePageLines : public LineSource {
public:
    CodePageLines(LineSource& lines, const CodePageDecoder& decoder) : lines_(lines), decoder_(decoder) {}

    Result Next(std::string_view& line) override;
    Result NextLines(std::string_view* lines, std::size_t most, std::size_t& count) override;
    bool LineInHand() const override { return lines_.LineInHand(); }
    int Error() const override { return lines_.Error(); }

private:
    void Take(std::string_view& line);

    LineSource& lines_;
    const CodePageDecoder& decoder_;
    bool first_ = true;
    std::vector<std::string> decoded_;  // the lines of the last call that were decoded
};

}  // namespace tarabon::console
