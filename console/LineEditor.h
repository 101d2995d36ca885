// Lines typed at a terminal, with line editing and the lines of this run to
// recall: libedit, its history kept in memory only. The editor reads the
// terminal itself, so that it handles its own signals: an ending signal ends
// the input (and then the program by that signal), a resized window is
// redrawn, a stop gives the terminal back first.
#pragma once

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "Streams.h"

struct editline;
struct history;

namespace tarabon::console {

class LineEditor : public LineSource {
public:
    // The editor on standard input and output, or none where libedit can't
    // take the terminal.
    static std::unique_ptr<LineEditor> Open(const char* program);
    ~LineEditor() override;

    Result Next(std::string_view& line) override;
    bool LineInHand() const override { return false; }
    int Error() const override { return error_; }

    // The signal that ended the input, or 0; once the editor is gone, the
    // program ends by it, as it would have without the editor.
    static int EndingSignal();

    // What the editor's key functions and its reader reach it by.
    static int ReadCharacter(editline* editor, wchar_t* character);

private:
    LineEditor() = default;
    int Read(wchar_t* character);
    // Follows the paste marks; false for a byte to pass over.
    bool TakeByte(unsigned char byte);
    void Stop();

    editline* editor_ = nullptr;
    history* lines_ = nullptr;
    // Where libedit's own complaints go: into memory, never shown. The
    // stream writes where its text is until it is closed.
    FILE* quiet_ = nullptr;
    char* quietText_ = nullptr;
    std::size_t quietSize_ = 0;
    bool open_ = false;  // the terminal and the signals taken
    std::mbstate_t decoding_{};
    std::string line_;
    sigset_t original_{};  // the signal mask before the editor
    sigset_t waking_{};    // the signal mask while waiting for a key
    int error_ = 0;
    std::size_t pasteStart_ = 0, pasteEnd_ = 0;  // bytes of each mark matched so far
    bool inPaste_ = false;
    unsigned char pastedLineEnd_ = 0;  // a CR or LF just read inside a paste, else 0
};

}  // namespace tarabon::console
