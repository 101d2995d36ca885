#!/usr/bin/env bash
# Prints what a long say costs in the Windows program under Wine, in a fresh
# prefix on Xvfb: the program's own part and the whole say, by the line's
# length. Usage: bench/windows/long-say.sh BUILD_DIR (a Windows build)
set -uo pipefail
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
BENCH=$1/bench/windows/long-say-bench.exe
[ -f "$BENCH" ] || { echo "long-say.sh: no $BENCH; build the Windows build first" >&2; exit 2; }
TEMP=$(mktemp -d)
unset DISPLAY WAYLAND_DISPLAY
trap 'wineserver -k 2>/dev/null; rm -rf "$TEMP"' EXIT
. "$SOURCE/tests/windows/wine_prefix.sh"
wine_prefix "$TEMP" || { echo "long-say.sh: no Wine prefix" >&2; exit 1; }
wineserver -k; wineserver -w
. "$SOURCE/tests/xvfb/lib.sh"
start_display
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
wine "$BENCH"
