#include "LineEditor.h"

#include <histedit.h>

#include <cerrno>
#include <cstdio>

namespace tarabon::console {

namespace {

char* Prompt(EditLine*) {
    static char prompt[] = "> ";
    return prompt;
}

constexpr int kRecalledLines = 1000;

}  // namespace

std::unique_ptr<LineEditor> LineEditor::Open(const char* program) {
    EditLine* editor = el_init(program, stdin, stdout, stderr);
    if (editor == nullptr) return nullptr;
    History* lines = history_init();
    if (lines == nullptr) {
        el_end(editor);
        return nullptr;
    }
    HistEvent event;
    history(lines, &event, H_SETSIZE, kRecalledLines);
    history(lines, &event, H_SETUNIQUE, 1);
    // The keys people know from shells. No settings file is read: the
    // program reads no files.
    el_set(editor, EL_EDITOR, "emacs");
    el_set(editor, EL_PROMPT, &Prompt);
    el_set(editor, EL_HIST, history, lines);
    el_set(editor, EL_SIGNAL, 1);
    el_set(editor, EL_BIND, "^W", "ed-delete-prev-word", nullptr);
    el_set(editor, EL_BIND, "^U", "vi-kill-line-prev", nullptr);
    return std::unique_ptr<LineEditor>(new LineEditor(editor, lines));
}

LineEditor::~LineEditor() {
    history_end(lines_);
    el_end(editor_);
}

LineSource::Result LineEditor::Next(std::string_view& line) {
    int count = 0;
    errno = 0;
    const char* typed = el_gets(editor_, &count);
    if (typed == nullptr || count <= 0) {
        if (count < 0 && errno != 0) {
            error_ = errno;
            return Result::Failed;
        }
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
