// What a sighted person reads as it appears, a screen reader speaks, without
// the focus moving to it: the lines appended to a memo that announces its
// appends. Shared by both insides; each supplies Announce (detail/Inside.h).
#pragma once

#include <string>

namespace forms {
class TMemo;
}

namespace forms::detail {

// A line was appended to a memo that announces its appends. Inside a
// handler it waits for the handler to return; outside one it is announced
// at once.
void NoteAppended(TMemo& memo, const std::string& line);

// A handler has returned: each memo it appended to is announced by the last
// line it appended. A say puts the person's line and then the reply into the
// transcript: the reply is what is new to the person.
void AnnouncePending();

}  // namespace forms::detail
