#!/usr/bin/env bash
# The real tarabon as a desktop meets it, under Xvfb and openbox: dialogs at
# the main window's corner + 20 even near the screen's edge, no say for the
# toolkit's own options, one line and exit 1 without a display, no session
# bus started and left behind, and the ending signal obeyed at once under a
# flood of typed keys; the window icon at several sizes.
# Usage: desktop_test.sh TARABON
set -uo pipefail
TARABON=$1
. "$(dirname "$0")/lib.sh"
start_display

start_app() {
  "$TARABON" "$@" >/dev/null 2>>"$XDG_RUNTIME_DIR/app.log" &
  APP_PID=$!
  MAIN=$(wait_window "Тарабон. Программа-собеседник") || fail "the main window did not appear with its caption"
  sleep 0.3
}

# --- Qt's own options change nothing: the caption and the layout stay.
start_app -qwindowtitle ЧУЖОЙ -reverse -style windows
check_eq "$(frame_corner "$MAIN")" "250,175" "main window's corner with stray options"
xdotool search --name 'ЧУЖОЙ' >/dev/null 2>&1 && fail "-qwindowtitle changed a caption"

# --- The window carries its icon at several sizes, for a desktop that draws
# a large one.
icons=$(xprop -id "$MAIN" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
check_eq "$icons" "Icon (128 x 128) Icon (16 x 16) Icon (24 x 24) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) " \
  "the sizes of the main window's icon"

# --- Near the bottom right corner, the dialogs still open at main + 20,
# partly off the screen, where the window manager would push them back.
corner=$(frame_corner "$MAIN")
xdotool mousemove $(( ${corner%,*} + 100 )) $(( ${corner#*,} + 10 )) mousedown 1
sleep 0.2
for _ in $(seq 10); do xdotool mousemove_relative -- 90 78; sleep 0.05; done
xdotool mouseup 1
sleep 0.5
moved=$(frame_corner "$MAIN")
[ "${moved%,*}" -gt 1100 ] && [ "${moved#*,}" -gt 900 ] || fail "the drag left the main window at $moved"
expected="$(( ${moved%,*} + 20 )),$(( ${moved#*,} + 20 ))"
for dialog in "   О программе" "Как работает Тарабон?"; do
  if [ "$dialog" = "   О программе" ]; then xdotool key alt+Cyrillic_es Cyrillic_o; else xdotool key alt+Cyrillic_es Cyrillic_es; fi
  DIALOG=$(wait_window "$dialog") || fail "$dialog did not open"
  sleep 0.5
  check_eq "$(frame_corner "$DIALOG")" "$expected" "$dialog near the screen's corner"
  xdotool key alt+F4
  wait_gone "$dialog" || fail "Alt+F4 did not close $dialog"
done
kill -TERM "$APP_PID"
wait_exit; check_eq "$EXIT_CODE" 0 "exit code after SIGTERM"

# --- SIGTERM while a flood of typed keys is still being worked through.
# The second is the program's; a sanitizer build's leak scan at exit is not.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" start_app
xdotool type --delay 0 "$(head -c 20000 /dev/zero | tr '\0' a)" &
TYPER=$!
sleep 8
started=$(date +%s%N)
kill -TERM "$APP_PID"
wait_exit
ended=$(date +%s%N)
kill "$TYPER" 2>/dev/null; wait "$TYPER" 2>/dev/null
check_eq "$EXIT_CODE" 0 "exit code after SIGTERM under a flood of keys"
took=$(( (ended - started) / 1000000 ))
[ "$took" -le 1000 ] || fail "SIGTERM under a flood of keys took $took ms"

# --- No session bus named: none is started, nothing is left behind.
daemons_before=$(pgrep -x dbus-daemon | sort | tr '\n' ' ')
sockets_before=$(ls -d /tmp/dbus-* 2>/dev/null | sort | tr '\n' ' ')
(
  unset DBUS_SESSION_BUS_ADDRESS
  start_app
  say "Привет"
  xdotool key alt+Cyrillic_de Cyrillic_ve
  wait_exit; check_eq "$EXIT_CODE" 0 "exit code without a session bus"
) || exit 1
sleep 0.5
check_eq "$(pgrep -x dbus-daemon | sort | tr '\n' ' ')" "$daemons_before" "dbus-daemon processes after the run"
check_eq "$(ls -d /tmp/dbus-* 2>/dev/null | sort | tr '\n' ' ')" "$sockets_before" "bus sockets under /tmp after the run"

# --- No display: one line of ours and exit 1, no abort.
for setting in "env -u DISPLAY -u WAYLAND_DISPLAY" "env -u WAYLAND_DISPLAY DISPLAY=:199"; do
  message=$($setting "$TARABON" 2>&1 >/dev/null); code=$?
  check_eq "$code" 1 "exit code with $setting"
  check_eq "$(printf '%s\n' "$message" | wc -l)" 1 "lines written with $setting: $message"
  case "$message" in
    "tarabon: cannot open a display (DISPLAY and WAYLAND_DISPLAY are unset)"|"tarabon: cannot open the display :199") ;;
    *) fail "message with $setting: $message" ;;
  esac
done

echo "1 passed, 0 failed"
