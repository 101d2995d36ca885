#!/usr/bin/env bash
# A person's session with tarabon.exe under Wine, Xvfb and openbox: the
# Linux program's session (tests/xvfb/person_test.sh) with Wine as the
# launcher. WINEPREFIX is the caller's, made ready.
# Usage: person_test.sh TARABON_EXE [SCREENSHOT_DIR]
set -uo pipefail
export WINEDEBUG=-all LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
exec bash "$(dirname "$0")/../xvfb/person_test.sh" --launcher wine "$@"
