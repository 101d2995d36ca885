#!/usr/bin/env bash
# Runs an in-process test program on a real X server with a window manager,
# for what the offscreen platform fakes: window frames, and so the sizes
# that follow from them.
# Usage: inprocess.sh TEST-BINARY [ARGUMENTS...]
set -euo pipefail
. "$(dirname "$0")/lib.sh"
start_display
QT_QPA_PLATFORM=xcb "$@"
