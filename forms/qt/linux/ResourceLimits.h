// The limits a session or a service manager may set on the program (open
// files, stack, address space), met before the toolkit starts: a soft limit
// below what the program needs is raised toward its hard one, and where the
// hard one is too low the program ends at once in one line, where Qt and the
// libraries under it would abort, crash or wait for ever.
#pragma once

#include <string>

namespace forms::detail {

// Before Qt starts; ends the program (exit 1) when a limit leaves too little.
void MeetResourceLimits(const std::string& program);
// Once Qt has started: under an address-space limit, the threads Qt paints
// with are started now, while nothing waits for them, and kept for the run.
void StartPaintHelpers(const std::string& program);

}  // namespace forms::detail
