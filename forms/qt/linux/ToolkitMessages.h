// Qt's messages after which the program cannot go on, told in the
// program's own line, and ended at once (exit 1): a thread Qt needed that
// could not start (Qt would wait for it for ever), the X display gone
// (Qt's own words name neither the program nor the display).
#pragma once

#include <string>

class QString;

namespace forms::detail {

// Before Qt starts; the messages held while it starts come here after it.
void WatchToolkitMessages(const std::string& program, const std::string& display);
// Ends the program if Qt's message is one of those.
void EndIfTheRunCannotGoOn(const QString& message);

}  // namespace forms::detail
