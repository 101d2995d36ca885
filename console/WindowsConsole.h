// A Windows console as tarabon-console reads and writes it: with
// ReadConsoleW and WriteConsoleW, its letters UTF-16 whatever its code
// pages, which the program never changes (they are the person's, and every
// program after this one in that window inherits them). ReadFile would hand
// over the code page's bytes (on Windows 10, NUL for each non-ASCII letter
// under code page 65001), and WriteFile to a console on Windows 7 counts
// letters, not bytes, as written.
#pragma once

#include <memory>

#include "Streams.h"

namespace tarabon::console {

// Whether the descriptor is a console's.
bool IsConsole(int fd);

// The console's lines as UTF-8; Ctrl+Z as the first key of a line ends them.
std::unique_ptr<ByteSource> ConsoleSource(int fd);

// UTF-8 shown on the console.
std::unique_ptr<ByteSink> ConsoleSink(int fd);

}  // namespace tarabon::console
