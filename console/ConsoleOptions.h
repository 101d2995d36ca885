// The command line of tarabon-console.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarabon::console {

struct ConsoleOptions {
    bool help = false;
    bool version = false;
    bool explain = false;
    std::optional<std::uint32_t> seed;  // none: seed from the clock
};

struct ParsedOptions {
    ConsoleOptions options;
    std::string error;  // empty when the command line is good
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);

std::string UsageText();

}  // namespace tarabon::console
