// Why a platform plugin that Qt found would not load.
#pragma once

#include <string>

namespace forms::detail {

// The loader's own words (a missing or broken library, a missing symbol),
// or nothing when it loads, or when no such plugin is there; `found` says
// whether it is there.
std::string PluginLoadFailure(const std::string& platform, bool& found);

}  // namespace forms::detail
