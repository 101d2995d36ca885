// Where the layer hands an event to the program's handlers. Shared by both
// insides.
#pragma once

#include <functional>
#include <string>

namespace forms::detail {

// Runs one event handler. A C++ exception it raises is shown in the error
// box and goes no further, so the event loop carries on.
void Dispatch(const std::function<void()>& handler);
// Whether a handler is running (a modal showing's handlers run inside the
// handler that opened it).
bool InHandler();

// Only in a catch handler: the failure being handled, in words.
std::string FailureMessage();
// Only in a catch handler: shows the failure being handled in the error box.
// Where the platform calls the layer back, the last net under it, so that
// nothing unwinds into the platform's code.
void ShowFailure() noexcept;

// The application's title, or nothing before the application exists.
const std::string& ApplicationTitle();

}  // namespace forms::detail
