// Lines typed at a terminal, with line editing and the lines of this run to
// recall: libedit, its history kept in memory only.
#pragma once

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

private:
    LineEditor(editline* editor, history* lines) : editor_(editor), lines_(lines) {}

    editline* editor_;
    history* lines_;
    std::string line_;
    int error_ = 0;
};

}  // namespace tarabon::console
