#include <fcntl.h>
#include <io.h>
#include <unistd.h>
#include <windows.h>

#include "Platform.h"

namespace tarabon::console {

// Bytes pass as they are, as on Linux: no CR LF made of what is written, no
// CR taken out of what is read (the reader drops the one before LF itself),
// and a console shows and sends UTF-8.
void TakeStandardStreams() {
    _setmode(STDIN_FILENO, _O_BINARY);
    _setmode(STDOUT_FILENO, _O_BINARY);
    _setmode(STDERR_FILENO, _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
}

// Files here have no number to compare by: each explanation goes out with
// its answer, as where they meet.
bool OutputsMeet(int, int) { return true; }

// The Windows console edits the line itself.
struct Terminal::Parts {
    LineSource& lines;
    ByteSink& out;
    ByteSink& err;
};

Terminal::Terminal(const char*, bool, LineSource& reader, ByteSink& out, ByteSink& err)
    : parts_(std::make_unique<Parts>(Parts{reader, out, err})) {}

Terminal::~Terminal() = default;

LineSource& Terminal::Lines() { return parts_->lines; }
ByteSink& Terminal::Out() { return parts_->out; }
ByteSink& Terminal::Err() { return parts_->err; }
void Terminal::Close() {}

}  // namespace tarabon::console
