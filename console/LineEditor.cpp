#include "LineEditor.h"

#include <histedit.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <string_view>

namespace tarabon::console {

namespace {

char* Prompt(EditLine*) {
    static char prompt[] = "> ";
    return prompt;
}

constexpr int kRecalledLines = 1000;

// Bracketed paste: the terminal marks a pasted block, so that it is not
// taken for typing; the marks themselves are bound to nothing below.
constexpr char kPasteOn[] = "\033[?2004h";
constexpr char kPasteOff[] = "\033[?2004l";

volatile std::sig_atomic_t endingSignal = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t stopped = 0;

void Note(int signal) {
    if (signal == SIGWINCH) {
        resized = 1;
    } else if (signal == SIGTSTP) {
        stopped = 1;
    } else {
        endingSignal = signal;
    }
}

constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kHandled[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP};

void WriteAll(const char* text, std::size_t size) {
    while (size > 0) {
        const auto put = ::write(STDOUT_FILENO, text, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        text += put;
        size -= static_cast<std::size_t>(put);
    }
}

unsigned char Ignore(EditLine*, int) { return CC_NORM; }

// The keys each terminal sends for them: xterm's and the VT220's, rxvt's,
// st's and PuTTY's, as tmux and GNU screen pass them on under any TERM.
// libedit never sends the keypad-transmit string, so the terminal stays in
// the normal cursor-key mode: there the plain arrows come as ESC [ D and
// ESC [ C, which libedit binds itself, and ESC O D and ESC O C come only
// from PuTTY's Ctrl+Left and Ctrl+Right (in the application mode they
// would be the plain arrows). Tab is a character of the line like any
// other: the person's line reaches the engine as typed.
struct Binding {
    const char* keys;
    const char* function;
};
constexpr Binding kBindings[] = {
    {"^W", "ed-delete-prev-word"},
    {"^U", "vi-kill-line-prev"},
    {"^I", "ed-insert"},
    // Home: VT220 and PuTTY, rxvt, xterm in the normal and the application mode.
    {"\033[1~", "ed-move-to-beg"},
    {"\033[7~", "ed-move-to-beg"},
    {"\033[H", "ed-move-to-beg"},
    {"\033OH", "ed-move-to-beg"},
    // End, the same four ways.
    {"\033[4~", "ed-move-to-end"},
    {"\033[8~", "ed-move-to-end"},
    {"\033[F", "ed-move-to-end"},
    {"\033OF", "ed-move-to-end"},
    // Delete: the VT220's, and st's in the normal keypad mode.
    {"\033[3~", "ed-delete-next-char"},
    {"\033[P", "ed-delete-next-char"},
    // Ctrl+Left and Ctrl+Right: xterm's, the older xterm's, rxvt's, PuTTY's;
    // Alt+Left and Alt+Right as xterm sends them.
    {"\033[1;5D", "ed-prev-word"},
    {"\033[5D", "ed-prev-word"},
    {"\033Od", "ed-prev-word"},
    {"\033OD", "ed-prev-word"},
    {"\033[1;3D", "ed-prev-word"},
    {"\033[1;5C", "em-next-word"},
    {"\033[5C", "em-next-word"},
    {"\033Oc", "em-next-word"},
    {"\033OC", "em-next-word"},
    {"\033[1;3C", "em-next-word"},
    {"\033[200~", "tarabon-paste-mark"},
    {"\033[201~", "tarabon-paste-mark"},
};

// The marks around a pasted block, followed byte by byte as they pass: in
// a paste, CR LF is one line end, as it is read from a pipe.
constexpr std::string_view kPasteStart = "\033[200~";
constexpr std::string_view kPasteEnd = "\033[201~";

}  // namespace

std::unique_ptr<LineEditor> LineEditor::Open(const char* program) {
    std::unique_ptr<LineEditor> self(new LineEditor());
    // libedit tells an unknown TERM in English on standard error, then edits
    // plainly; plain editing is all that is wanted.
    self->quiet_ = open_memstream(&self->quietText_, &self->quietSize_);
    if (self->quiet_ == nullptr) return nullptr;
    self->editor_ = el_init(program, stdin, stdout, self->quiet_);
    if (self->editor_ == nullptr) return nullptr;
    self->lines_ = history_init();
    if (self->lines_ == nullptr) return nullptr;
    EditLine* editor = self->editor_;
    History* lines = self->lines_;
    HistEvent event;
    history(lines, &event, H_SETSIZE, kRecalledLines);
    history(lines, &event, H_SETUNIQUE, 1);
    // The keys people know from shells. No settings file is read: the
    // program reads no files.
    el_set(editor, EL_EDITOR, "emacs");
    el_set(editor, EL_PROMPT, &Prompt);
    el_set(editor, EL_HIST, history, lines);
    // libedit's own signal handling would pass every signal on to the whole
    // process group, a wrapping shell included.
    el_set(editor, EL_SIGNAL, 0);
    el_set(editor, EL_CLIENTDATA, self.get());
    el_set(editor, EL_GETCFN, &LineEditor::ReadCharacter);
    // The wide call: the narrow one keeps copies of the two texts it never frees.
    el_wset(editor, EL_ADDFN, L"tarabon-paste-mark", L"The mark around a pasted block", &Ignore);
    for (const Binding& binding : kBindings) el_set(editor, EL_BIND, binding.keys, binding.function, nullptr);

    // The signals are let in only while a key is awaited, so each one is
    // seen there and handled in order, never in the middle of an answer.
    sigset_t handled;
    sigemptyset(&handled);
    for (const int signal : kHandled) sigaddset(&handled, signal);
    sigprocmask(SIG_BLOCK, &handled, &self->original_);
    self->waking_ = self->original_;
    for (const int signal : kEnding) sigdelset(&self->waking_, signal);
    sigdelset(&self->waking_, SIGWINCH);
    sigdelset(&self->waking_, SIGTSTP);
    struct sigaction action {};
    action.sa_handler = &Note;
    sigemptyset(&action.sa_mask);
    for (const int signal : kHandled) sigaction(signal, &action, nullptr);

    WriteAll(kPasteOn, sizeof kPasteOn - 1);
    self->open_ = true;
    return self;
}

LineEditor::~LineEditor() {
    if (lines_ != nullptr) history_end(lines_);
    if (editor_ != nullptr) el_end(editor_);
    if (quiet_ != nullptr) std::fclose(quiet_);
    std::free(quietText_);
    if (!open_) return;
    WriteAll(kPasteOff, sizeof kPasteOff - 1);
    // The signals go back to their defaults, then are let in: one that came
    // while an answer was being written takes its usual effect now.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kHandled) sigaction(signal, &action, nullptr);
    sigprocmask(SIG_SETMASK, &original_, nullptr);
}

int LineEditor::EndingSignal() { return endingSignal; }

int LineEditor::ReadCharacter(EditLine* editor, wchar_t* character) {
    void* self = nullptr;
    el_get(editor, EL_CLIENTDATA, &self);
    return static_cast<LineEditor*>(self)->Read(character);
}

// Gives the terminal back, stops, and takes it again when continued.
void LineEditor::Stop() {
    stopped = 0;
    el_set(editor_, EL_PREP_TERM, 0);
    WriteAll(kPasteOff, sizeof kPasteOff - 1);
    struct sigaction action {
    }, handler{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTSTP, &action, &handler);
    raise(SIGTSTP);  // pending until let in
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    sigaction(SIGTSTP, &handler, nullptr);
    WriteAll(kPasteOn, sizeof kPasteOn - 1);
    el_set(editor_, EL_PREP_TERM, 1);
    el_set(editor_, EL_REFRESH);
}

// One character of the terminal's, by the locale's character set; a byte
// that is none is taken as U+FFFD. 0 at the end, or when a signal ends the
// input; -1 on a failure.
int LineEditor::Read(wchar_t* character) {
    while (true) {
        if (endingSignal != 0) return 0;
        if (stopped != 0) Stop();
        if (resized != 0) {
            resized = 0;
            el_resize(editor_);  // the next change to the line draws it for the new width
        }
        pollfd terminal{STDIN_FILENO, POLLIN, 0};
        // The signals come in only here, while waiting; they wake the wait.
        if (ppoll(&terminal, 1, nullptr, &waking_) < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return -1;
        }
        char byte = 0;
        const auto got = ::read(STDIN_FILENO, &byte, 1);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            error_ = errno;
            return -1;
        }
        if (got == 0) return 0;
        if (!TakeByte(static_cast<unsigned char>(byte))) continue;
        const std::size_t taken = std::mbrtowc(character, &byte, 1, &decoding_);
        if (taken == static_cast<std::size_t>(-2)) continue;  // more bytes to come
        if (taken == static_cast<std::size_t>(-1)) {
            decoding_ = std::mbstate_t{};
            *character = L'\uFFFD';
        }
        return 1;
    }
}

namespace {
// How far `byte` takes a match of `mark`, `matched` bytes of it so far. The
// marks' bytes do not repeat their own start, so a byte that breaks a match
// can only begin a new one.
std::size_t Matched(std::string_view mark, std::size_t matched, unsigned char byte) {
    if (static_cast<unsigned char>(mark[matched]) == byte) return matched + 1;
    return static_cast<unsigned char>(mark[0]) == byte ? 1 : 0;
}
}  // namespace

bool LineEditor::TakeByte(unsigned char byte) {
    pasteStart_ = Matched(kPasteStart, pasteStart_, byte);
    pasteEnd_ = Matched(kPasteEnd, pasteEnd_, byte);
    if (pasteStart_ == kPasteStart.size()) pasteStart_ = 0, inPaste_ = true;
    if (pasteEnd_ == kPasteEnd.size()) pasteEnd_ = 0, inPaste_ = false;
    // The CR ended the line already; its LF would end another, empty one.
    // libedit has the terminal swap the two (CR for LF, LF for CR) while it
    // edits, so the pair may come either way round.
    const bool isEnd = byte == '\r' || byte == '\n';
    const bool secondOfPair = isEnd && pastedLineEnd_ != 0 && pastedLineEnd_ != byte;
    pastedLineEnd_ = inPaste_ && isEnd && !secondOfPair ? byte : 0;
    return !secondOfPair;
}

LineSource::Result LineEditor::Next(std::string_view& line) {
    int count = 0;
    errno = 0;
    const char* typed = el_gets(editor_, &count);
    if (typed == nullptr || count <= 0) {
        if (count < 0 && error_ != 0) return Result::Failed;
        return Result::End;
    }
    line_.assign(typed, static_cast<std::size_t>(count));
    if (!line_.empty() && line_.back() == '\n') line_.pop_back();
    if (!line_.empty()) {
        HistEvent event;
        history(lines_, &event, H_ENTER, line_.c_str());
    }
    line = line_;
    return Result::Line;
}

}  // namespace tarabon::console
