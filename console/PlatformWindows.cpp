#include <fcntl.h>
#include <io.h>
#include <unistd.h>

#include <optional>

#include "CodePageInput.h"
#include "Platform.h"
#include "WindowsConsole.h"

namespace tarabon::console {

// Bytes pass as they are, as on Linux: no CR LF made of what is written, no
// CR taken out of what is read (the reader drops the one before LF itself).
// A console keeps its code pages: it is read and written by its own calls.
void TakeStandardStreams() {
    _setmode(STDIN_FILENO, _O_BINARY);
    _setmode(STDOUT_FILENO, _O_BINARY);
    _setmode(STDERR_FILENO, _O_BINARY);
}

// Files here have no number to compare by: each explanation goes out with
// its answer, as where they meet.
bool OutputsMeet(int, int) { return true; }

bool OutputsShared(int, int) { return false; }

bool AtTerminal() { return IsConsole(STDIN_FILENO) && IsConsole(STDOUT_FILENO); }

std::unique_ptr<ByteSink> StandardSink(int fd) {
    if (IsConsole(fd)) return ConsoleSink(fd);
    return std::make_unique<FileSink>(fd);
}

// The Windows console edits the line itself; each stream that is a console
// is read or written by the console's calls, the others as given, but for
// lines in a code page from a pipe or a file.
struct Terminal::Parts {
    std::optional<LineReader> reader;
    std::unique_ptr<ByteSource> console;
    std::optional<LineReader> consoleLines;
    std::unique_ptr<CodePageDecoder> codePage;
    std::optional<CodePageLines> pipeLines;
    std::unique_ptr<ByteSink> consoleOut, consoleErr;
    LineSource* lines = nullptr;
    ByteSink* out = nullptr;
    ByteSink* err = nullptr;
};

Terminal::Terminal(const char*, bool, ByteSource& input, ByteSink& out, ByteSink& err)
    : parts_(std::make_unique<Parts>()) {
    parts_->lines = &parts_->reader.emplace(input);
    parts_->out = &out;
    parts_->err = &err;
    if (IsConsole(STDIN_FILENO)) {
        parts_->console = ConsoleSource(STDIN_FILENO);
        parts_->lines = &parts_->consoleLines.emplace(*parts_->console);
    } else {
        parts_->codePage = InputCodePageDecoder();
        parts_->lines = &parts_->pipeLines.emplace(*parts_->reader, *parts_->codePage);
    }
    if (IsConsole(STDOUT_FILENO)) parts_->out = (parts_->consoleOut = ConsoleSink(STDOUT_FILENO)).get();
    if (IsConsole(STDERR_FILENO)) parts_->err = (parts_->consoleErr = ConsoleSink(STDERR_FILENO)).get();
}

Terminal::~Terminal() = default;

LineSource& Terminal::Lines() { return *parts_->lines; }
ByteSink& Terminal::Out() { return *parts_->out; }
ByteSink& Terminal::Err() { return *parts_->err; }
void Terminal::Close() {}

}  // namespace tarabon::console
