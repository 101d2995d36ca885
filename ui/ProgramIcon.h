// The program's icon, for the main window's title bar.
#pragma once

#include "Types.h"

extern const forms::TIcon ProgramIcon;
