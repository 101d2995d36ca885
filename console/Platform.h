// What differs between the systems tarabon-console runs on: how the standard
// streams are taken, whether output and explanations meet in one place, and
// the terminal's side of the conversation (line editing, character set).
#pragma once

#include <memory>

#include "Streams.h"

namespace tarabon::console {

// Before anything is read or written.
void TakeStandardStreams();

// True where the two descriptors reach one file, pipe or terminal, or both
// reach terminals: there the order of their lines shows.
bool OutputsMeet(int out, int err);

// True where the two descriptors reach the very same file, pipe or
// terminal: what goes to either may go through one of them, in one order.
bool OutputsShared(int out, int err);

// A person's terminal (on Windows, a console) on standard input and output.
bool AtTerminal();

// Standard output or standard error, by descriptor, for a few words written
// before or after the session.
std::unique_ptr<ByteSink> StandardSink(int fd);

// The lines and the two outputs as the session sees them: at a terminal
// through the line editor, else read in blocks from `input`; in another
// character set through conversion; at a Windows console through the
// console's own calls.
class Terminal {
public:
    Terminal(const char* program, bool atTerminal, ByteSource& input, ByteSink& out, ByteSink& err);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    LineSource& Lines();
    ByteSink& Out();
    ByteSink& Err();
    // Gives the terminal back; a signal that ended the input then ends the
    // program by it.
    void Close();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace tarabon::console
