#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "Charset.h"
#include "LineEditor.h"
#include "Platform.h"

namespace tarabon::console {

void TakeStandardStreams() {
    // The locale's character set, as the person has it; the program's own
    // text is UTF-8 and converted where the set is another.
    std::setlocale(LC_CTYPE, "");
}

bool OutputsMeet(int out, int err) {
    struct stat a {
    }, b{};
    if (fstat(out, &a) != 0 || fstat(err, &b) != 0) return true;
    if (a.st_dev == b.st_dev && a.st_ino == b.st_ino) return true;
    return isatty(out) == 1 && isatty(err) == 1;
}

bool OutputsShared(int out, int err) {
    struct stat a {
    }, b{};
    return fstat(out, &a) == 0 && fstat(err, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool AtTerminal() { return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1; }

std::unique_ptr<ByteSink> StandardSink(int fd) { return std::make_unique<FileSink>(fd); }

namespace {
// A dumb terminal cannot move the cursor back along a line; Emacs's shell
// buffer (comint) edits the line itself and echoes what was typed, so an
// editor of ours would show every line twice. Both get plain lines, read
// as the terminal's own line discipline delivers them.
bool EditingWanted() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return false;
    const char* emacs = std::getenv("INSIDE_EMACS");
    return emacs == nullptr || std::strstr(emacs, "comint") == nullptr;
}
}  // namespace

struct Terminal::Parts {
    std::optional<RecodedSource> recodedInput;
    std::optional<LineReader> reader;
    std::unique_ptr<LineEditor> editor;
    std::optional<RecodedLines> recodedLines;
    std::optional<RecodedSink> recodedOut, recodedErr;
    LineSource* lines = nullptr;
    ByteSink* out = nullptr;
    ByteSink* err = nullptr;
};

Terminal::Terminal(const char* program, bool atTerminal, ByteSource& input, ByteSink& out, ByteSink& err)
    : parts_(std::make_unique<Parts>()) {
    const std::string charset = LocaleCharsetToConvert();
    parts_->out = &out;
    parts_->err = &err;
    if (atTerminal && EditingWanted()) {
        // Under the C locale the terminal's letters are taken as UTF-8, for
        // line editing to move over Cyrillic whole.
        if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) std::setlocale(LC_CTYPE, "C.UTF-8");
        parts_->editor = LineEditor::Open(program);
    }
    if (parts_->editor) {
        parts_->lines = parts_->editor.get();
        // The editor's lines are short: each is converted as it comes.
        if (!charset.empty()) parts_->lines = &parts_->recodedLines.emplace(*parts_->lines, charset);
    } else {
        // Converted a block at a time beneath the reader, which holds only UTF-8.
        ByteSource* source = &input;
        if (!charset.empty()) source = &parts_->recodedInput.emplace(input, charset);
        parts_->lines = &parts_->reader.emplace(*source);
    }
    if (!charset.empty()) {
        parts_->out = &parts_->recodedOut.emplace(out, charset);
        parts_->err = &parts_->recodedErr.emplace(err, charset);
    }
}

Terminal::~Terminal() { Close(); }

LineSource& Terminal::Lines() { return *parts_->lines; }
ByteSink& Terminal::Out() { return *parts_->out; }
ByteSink& Terminal::Err() { return *parts_->err; }

void Terminal::Close() {
    if (!parts_->editor) return;
    parts_->lines = nullptr;
    parts_->recodedLines.reset();
    parts_->editor.reset();
    // Ended by a signal at the prompt: end by it, as without the editor.
    if (const int signal = LineEditor::EndingSignal(); signal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

}  // namespace tarabon::console
