// The session ending (logout, shutdown: SIGTERM or SIGHUP) or Ctrl+C in a
// terminal ends the program the ordinary way, through the event loop. The
// handler only writes a byte; the loop reads it. Before the loop runs there
// is nothing to end in order (no transcript yet, and start-up may be stuck
// on the system): the program ends at once. Once ending, further signals
// change nothing.
#pragma once

#include <functional>
#include <string>

class QCoreApplication;

namespace forms::detail {

// From the first moment of the run, before the toolkit starts.
void CatchEndingSignals();
// Once the toolkit runs: `onSignal` is called from its loop, and from then
// on the input of the window system is let fall before Qt makes its events
// of it. Once a signal has asked, the loop may not go long without an
// event; past that (Qt waiting on something that will not come) the
// program ends at once in one line starting with `program`, and exit code 1.
void WatchEndingSignals(QCoreApplication& core, const std::string& program,
                        const std::function<void()>& onSignal);
// The loop is about to run: a signal ends the program through it from now.
void EndingThroughTheLoop();
// Whether an ending signal has come. Seen by every event, so a backlog of
// input can't hold the ending up: it is let fall instead of handled.
bool EndingSignalled();
// The loop has come round to an event while ending: it is not stuck.
void EndingGoesOn();
// The program is ending already; from here a second signal must not turn
// an ordinary end into death by signal.
void StopWatchingEndingSignals();

}  // namespace forms::detail
