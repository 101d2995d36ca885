#include "ConsoleOptions.h"

#include <charconv>
#include <string_view>

namespace tarabon::console {

namespace {

std::optional<std::uint32_t> ParseSeed(std::string_view text) {
    std::uint32_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes no sign and no blanks, which is what we want.
    const auto [end, ec] = std::from_chars(first, last, value);
    if (text.empty() || ec != std::errc() || end != last) return std::nullopt;
    return value;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    auto fail = [&](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded) return fail("unexpected argument " + Quoted(arg));
        if (arg == "--") {
            optionsEnded = true;
#ifdef _WIN32
        } else if (arg == "--help" || arg == "-h" || arg == "/?") {  // /?: as Windows' own programs
#else
        } else if (arg == "--help" || arg == "-h") {
#endif
            parsed.options.help = true;
        } else if (arg == "--version") {
            parsed.options.version = true;
        } else if (arg == "--explain") {
            parsed.options.explain = true;
        } else if (arg == "--seed" || arg.starts_with("--seed=")) {
            std::string_view value;
            if (arg == "--seed") {
                if (i + 1 == args.size()) return fail("option '--seed' needs a value");
                value = args[++i];
            } else {
                value = arg.substr(std::string_view("--seed=").size());
            }
            const auto seed = ParseSeed(value);
            if (!seed)
                return fail("bad value " + Quoted(value) +
                            " for '--seed': expected a whole number from 0 to 4294967295");
            parsed.options.seed = seed;
        } else if (arg.starts_with("-")) {
            return fail("unknown option " + Quoted(arg));
        } else {
            return fail("unexpected argument " + Quoted(arg));
        }
    }
    return parsed;
}

std::string UsageText() {
    return "Usage: tarabon-console [--seed N] [--explain] [--]\n"
           "Тарабон, программа-собеседник, on standard input and output.\n"
           "Each line read is answered with the person's line and the answer line.\n"
           "\n"
           "  --seed N    seed the random answers with N (0 to 4294967295), so a run can be replayed\n"
           "  --explain   after each answer, tell on standard error how it was chosen\n"
           "  --help      show this help and exit\n"
           "  --version   show the version and exit\n"
           "  --          end of the options; no operand is taken\n"
           "\n"
#ifdef _WIN32
           "At a console, Ctrl+Z at the start of a line, then Enter, ends the input.\n"
           "\n"
           "Through a pipe or a file, a line is read as UTF-8 where it is valid UTF-8\n"
           "(so a short line that reads as both is UTF-8), else in the console's code\n"
           "page, as cmd's echo writes it (the ANSI code page, as Notepad's \"ANSI\"\n"
           "files are, where there is no console); a BOM at the start is dropped.\n"
           "Output to a pipe or a file is UTF-8: read it at a console after chcp 65001\n"
           "(type answers.txt), or open it in Notepad.\n"
           "\n"
#else
           "At a terminal, Ctrl+D on an empty line ends the input.\n"
           "\n"
#endif
           "Exit status: 0 at the end of input, 1 when standard input can't be read,\n"
           "an answer or explanation can't be written or memory is exhausted,\n"
           "2 for a bad command line.\n";
}

}  // namespace tarabon::console
