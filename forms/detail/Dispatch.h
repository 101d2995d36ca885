// Where the layer hands an event to the program's handlers. Shared by both
// insides.
#pragma once

#include <functional>
#include <string>

namespace forms::detail {

// Runs one event handler. A C++ exception it raises is shown in the error
// box and goes no further, so the event loop carries on.
void Dispatch(const std::function<void()>& handler);

// The application's title, or nothing before the application exists.
const std::string& ApplicationTitle();

}  // namespace forms::detail
