// What tarabon-console does with a Windows console's letters, apart from the
// platform's calls, so that it is the same code on every platform and is
// tested everywhere: the console reads and writes UTF-16, the program UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace tarabon::console {

// A console's reads, one after another, as UTF-8.
class ConsoleInputText {
public:
    // Appends the UTF-8 of one read to `out`. False once the input has ended:
    // at a read of nothing, or at Ctrl+Z as the first key of a line, as
    // Windows' own programs have it (the rest of that line goes with it). A
    // letter beyond the BMP may come in two reads; a lone surrogate becomes
    // U+FFFD.
    bool Take(std::u16string_view units, std::string& out);

private:
    char16_t highHalf_ = 0;  // waiting for its other half
    bool atLineStart_ = true;
    bool ended_ = false;
};

// The program's UTF-8, write by write, as UTF-16 for a console.
class ConsoleOutputText {
public:
    // The UTF-16 of `bytes`. A letter cut off at their end waits for the next
    // call; bytes that are no UTF-8 become U+FFFD, one for each run that
    // cannot start or go on a letter.
    std::u16string Take(std::string_view bytes);
    // A letter still waiting, which no write will complete: U+FFFD.
    std::u16string Rest();

private:
    std::string cutOff_;
};

}  // namespace tarabon::console
