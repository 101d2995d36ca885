#include "qt/linux/ToolkitSettings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace forms::detail {

namespace {

// Within these a window is a window: below, a few pixels; above, larger
// than an X window's coordinates can hold.
constexpr double kLeastScale = 0.1;
constexpr double kGreatestScale = 20;

bool keptUnmade = false;
bool hadTemporaryFolder = false;
std::string temporaryFolder;

void CheckScaleFactor(const std::string& program) {
    const char* given = std::getenv("QT_SCALE_FACTOR");
    if (!given || !*given) return;
    char* end = nullptr;
    errno = 0;
    const double factor = std::strtod(given, &end);
    if (errno == 0 && end && *end == '\0' && std::isfinite(factor) && factor >= kLeastScale &&
        factor <= kGreatestScale)
        return;
    std::fprintf(stderr, "%s: QT_SCALE_FACTOR=%s is not a scale factor from %g to %g; it is ignored\n",
                 program.c_str(), given, kLeastScale, kGreatestScale);
    std::fflush(stderr);
    ::unsetenv("QT_SCALE_FACTOR");
}

}  // namespace

void PrepareToolkitSettings(const std::string& program) {
    CheckScaleFactor(program);
    // Without a runtime folder named (su, a bare ssh session, a service) Qt
    // makes one of its own in the temporary folder, only to look whether
    // the program runs in a sandbox, and the program writes no files. Qt
    // looks for that folder inside the temporary one, which while it starts
    // is one where no folder can be made: it then finds none and looks no
    // further.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return;
    const char* temporary = std::getenv("TMPDIR");
    hadTemporaryFolder = temporary != nullptr;
    if (temporary) temporaryFolder = temporary;
    ::setenv("TMPDIR", "/dev/null", 1);
    keptUnmade = true;
}

void RestoreToolkitSettings() {
    if (!keptUnmade) return;
    if (hadTemporaryFolder)
        ::setenv("TMPDIR", temporaryFolder.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

bool RuntimeFolderKeptUnmade() { return keptUnmade; }

}  // namespace forms::detail
