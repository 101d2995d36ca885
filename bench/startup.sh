#!/usr/bin/env bash
# Start-up time and peak memory of tarabon against a bare Qt window with the
# same components, side by side (A B A B ...) on one Xvfb display without a
# window manager. Prints medians and the ratios tarabon / bare.
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-21}
export DBUS_SESSION_BUS_ADDRESS=disabled:

export XDG_RUNTIME_DIR; XDG_RUNTIME_DIR=$(mktemp -d)
# Xvfb picks a free display itself and names it once it takes connections.
mkfifo "$XDG_RUNTIME_DIR/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$XDG_RUNTIME_DIR/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT
read -r -t 30 number <"$XDG_RUNTIME_DIR/display" || { echo "startup.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"

clock="$build/bench/startup-clock"
# One run of each first, so that both start from a warm file cache.
"$clock" "Тарабон. Программа-собеседник" 300 "$build/ui/tarabon" >/dev/null
"$clock" "Bare Qt window" 300 "$build/bench/bare-window" >/dev/null
: > "$XDG_RUNTIME_DIR/tarabon"; : > "$XDG_RUNTIME_DIR/bare"
for _ in $(seq "$runs"); do
  "$clock" "Тарабон. Программа-собеседник" 300 "$build/ui/tarabon" >> "$XDG_RUNTIME_DIR/tarabon"
  "$clock" "Bare Qt window" 300 "$build/bench/bare-window" >> "$XDG_RUNTIME_DIR/bare"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
t_tarabon=$(cut -d' ' -f1 "$XDG_RUNTIME_DIR/tarabon" | median)
t_bare=$(cut -d' ' -f1 "$XDG_RUNTIME_DIR/bare" | median)
m_tarabon=$(cut -d' ' -f2 "$XDG_RUNTIME_DIR/tarabon" | median)
m_bare=$(cut -d' ' -f2 "$XDG_RUNTIME_DIR/bare" | median)
echo "runs: $runs each, alternating, Xvfb without a window manager"
awk -v tt="$t_tarabon" -v tb="$t_bare" -v mt="$m_tarabon" -v mb="$m_bare" 'BEGIN {
  printf "%-24s %12s %12s %8s\n", "", "tarabon", "bare", "ratio"
  printf "%-24s %9.1f ms %9.1f ms %8.3f\n", "start to window mapped", tt, tb, tt / tb
  printf "%-24s %9.1f MB %9.1f MB %8.3f\n", "peak resident memory", mt / 1024, mb / 1024, mt / mb
}'
