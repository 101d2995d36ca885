// A multi-line edit field and its lines.
#pragma once

#include <cstddef>
#include <string>

#include "Control.h"

namespace forms {

class TForm;
class TMemo;

class TStrings {
public:
    explicit TStrings(TMemo& memo) : memo_(memo) {}
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    void Clear();
    // The line goes on a line of its own at the end and comes into view.
    void Add(const std::string& line);

    // The whole text, lines separated by line feeds.
    std::string GetText() const;
    // Lines as the memo shows them; a text that ends with a line break has
    // no empty last line.
    std::size_t Count() const;

private:
    TMemo& memo_;
};

class TMemo : public TWinControl {
public:
    // Made with the scroll bars it has: the platform's edit keeps its scroll
    // position only for bars it was made with.
    explicit TMemo(TForm& owner, TScrollStyle scrollBars = ssNone);

    TStrings* const Lines = &lines_;

    void SetScrollBars(TScrollStyle value);

    // A screen reader speaks what is appended, as a person who sees the memo
    // reads it, while the focus stays where it is (see detail/Announce.h).
    void SetAnnouncesAppends(bool on) { announcesAppends_ = on; }
    bool AnnouncesAppends() const { return announcesAppends_; }

private:
    TStrings lines_{*this};
    bool announcesAppends_ = false;
};

}  // namespace forms
