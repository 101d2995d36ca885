// tarabon-console: the conversation engine on standard input and output.
#include <unistd.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <langinfo.h>
#endif

#include <clocale>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ConsoleOptions.h"
#include "ConsoleSession.h"
#ifndef _WIN32
#include "LineEditor.h"
#endif
#include "PhraseBase.h"
#include "RandomSource.h"

namespace {

using namespace tarabon::console;

constexpr const char* kProgram = "tarabon-console";

// One line on standard error. Nothing is left to say if that fails too.
void Complain(const std::string& message) {
    FileSink err(STDERR_FILENO);
    int error = 0;
    err.Write(std::string(kProgram) + ": " + message + "\n", error);
}

// What --help and --version print; a lost write is an error like any other.
int Print(const std::string& text) {
    FileSink sink(STDOUT_FILENO);
    BlockWriter out(sink);
    out.Append(text);
    if (out.Flush()) return 0;
    Complain(std::string("write error: ") + std::strerror(out.Error()));
    return 1;
}

#ifdef _WIN32
// Bytes pass as they are, as on Linux: no CR LF made of what is written, no
// CR taken out of what is read (the reader drops the one before LF itself),
// and a console shows and sends UTF-8.
void TakeBinaryStreams() {
    _setmode(STDIN_FILENO, _O_BINARY);
    _setmode(STDOUT_FILENO, _O_BINARY);
    _setmode(STDERR_FILENO, _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
}
#else
// The terminal's letters are UTF-8 for line editing to move over Cyrillic
// whole; where the locale says otherwise, the program's own text is UTF-8 still.
void TakeTerminalLocale() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}
#endif

}  // namespace

int main(int argc, char** argv) {
    using namespace tarabon;

#ifdef _WIN32
    TakeBinaryStreams();
#endif
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedOptions parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        Complain(parsed.error + " (see 'tarabon-console --help')");
        return 2;
    }
    if (parsed.options.help) return Print(UsageText());
    if (parsed.options.version) return Print(std::string(kProgram) + " " + TARABON_VERSION + "\n");

    LoadPhraseBase();
    if (parsed.options.seed)
        Random().Seed(*parsed.options.seed);
    else
        Random().ReseedFromClock();

    SessionSettings settings;
    settings.explain = parsed.options.explain;
    settings.greet = isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;

    FileSource input(STDIN_FILENO);
    LineReader reader(input);
#ifdef _WIN32
    LineSource& lines = reader;
#else
    std::unique_ptr<LineEditor> editor;
    if (settings.greet) {
        TakeTerminalLocale();
        editor = LineEditor::Open(kProgram);
    }
    LineSource& lines = editor ? static_cast<LineSource&>(*editor) : reader;
#endif

    FileSink outSink(STDOUT_FILENO), errSink(STDERR_FILENO);
    BlockWriter out(outSink), err(errSink);
    const SessionOutcome outcome = RunSession(lines, out, err, settings);
#ifndef _WIN32
    editor.reset();
#endif
    switch (outcome.end) {
        case SessionOutcome::End::InputEnded:
            return 0;
        case SessionOutcome::End::ReadFailed:
            Complain(std::string("read error: ") + std::strerror(outcome.error));
            return 1;
        case SessionOutcome::End::WriteFailed:
            Complain(std::string("write error: ") + std::strerror(outcome.error));
            return 1;
        case SessionOutcome::End::ExplainFailed:
            Complain(std::string("write error on standard error: ") + std::strerror(outcome.error));
            return 1;
    }
    return 1;
}
