// tarabon-console: the conversation engine on standard input and output.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "ConsoleOptions.h"
#include "ConsoleSession.h"
#include "PhraseBase.h"
#include "RandomSource.h"

int main(int argc, char** argv) {
    using namespace tarabon;
    using namespace tarabon::console;

    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedOptions parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "tarabon-console: " << parsed.error << " (see 'tarabon-console --help')\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << UsageText();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "tarabon-console " << TARABON_VERSION << '\n';
        return 0;
    }

    std::ios::sync_with_stdio(false);
    LoadPhraseBase();
    if (parsed.options.seed)
        Random().Seed(*parsed.options.seed);
    else
        Random().ReseedFromClock();

    SessionSettings settings;
    settings.explain = parsed.options.explain;
    settings.interactive = isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
    RunSession(std::cin, std::cout, std::cerr, settings);
    return std::cout.good() ? 0 : 1;
}
