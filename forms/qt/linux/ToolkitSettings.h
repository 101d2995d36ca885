// Settings in the environment that Qt would act on badly, seen to before
// it starts: a scale factor that leaves no window, and a missing runtime
// folder, which Qt would make for itself.
#pragma once

#include <string>

namespace forms::detail {

// Before Qt starts.
void PrepareToolkitSettings(const std::string& program);
// Once Qt has started: the environment as the person left it.
void RestoreToolkitSettings();
// Whether Qt's words about the runtime folder it could not make are ours to
// drop: the folder was kept from being made.
bool RuntimeFolderKeptUnmade();

}  // namespace forms::detail
