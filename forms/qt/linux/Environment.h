#pragma once

#include <cstdlib>

namespace forms::detail {

// A variable of the environment, or null where it is unset or empty: for
// these variables an empty value means the same as none.
inline const char* Environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace forms::detail
