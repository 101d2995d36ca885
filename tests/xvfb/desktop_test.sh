#!/usr/bin/env bash
# The real tarabon as a desktop meets it, under Xvfb and openbox: dialogs at
# the main window's corner + 20 even near the screen's edge, no say for the
# toolkit's own options, one line and exit 1 without a display, no session
# bus started and left behind, none asked that is not the person's or that
# keeps silent, and the ending signal obeyed at once under a flood of typed
# keys and before the window is there, once however often it comes; one line
# for a display or a platform plugin that fails; the window icon at several
# sizes.
# Usage: desktop_test.sh TARABON
set -uo pipefail
TARABON=$1
. "$(dirname "$0")/lib.sh"
start_display

start_app() {
  "$TARABON" "$@" >/dev/null 2>>"$XDG_RUNTIME_DIR/app.log" &
  APP_PID=$!
  # Twice the usual wait: after a key flood the X server and openbox may
  # still be working through the keys the last copy left.
  MAIN=$(wait_window "Тарабон. Программа-собеседник" || wait_window "Тарабон. Программа-собеседник") \
    || fail "the main window did not appear with its caption"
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

# Ends the program by SIGTERM: exit code 0, and how soon, printed (a hang is
# wait_exit's bound).
end_by_sigterm() {  # what was going on
  local started
  started=$(date +%s%N)
  kill -TERM "$APP_PID"
  wait_exit
  check_eq "$EXIT_CODE" 0 "exit code after SIGTERM $1"
  echo "SIGTERM $1: $(( ($(date +%s%N) - started) / 1000000 )) ms"
}

# --- SIGTERM while a flood of typed keys is still being worked through.
# The second is the program's; a sanitizer build's leak scan at exit is not.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" start_app
xdotool type --delay 0 "$(head -c 20000 /dev/zero | tr '\0' a)" &
TYPER=$!
sleep 8
end_by_sigterm "under a flood of typed keys"
kill "$TYPER" 2>/dev/null; wait "$TYPER" 2>/dev/null

# --- No session bus named: none is started, nothing is left behind. What
# this run could leave is looked for where it would be: a bus that an
# autolaunch starts names itself on this display, and writes its address
# under the home folder, here one of this test's own.
home=$XDG_RUNTIME_DIR/home
mkdir -p "$home" "$XDG_RUNTIME_DIR/tmp"
(
  unset DBUS_SESSION_BUS_ADDRESS
  export HOME=$home TMPDIR=$XDG_RUNTIME_DIR/tmp
  start_app
  say "Привет"
  xdotool key alt+Cyrillic_de Cyrillic_ve
  wait_exit; check_eq "$EXIT_CODE" 0 "exit code without a session bus"
) || exit 1
sleep 0.5
check_eq "$(bus_on_display)" "" "a session bus on this display after the run"
check_eq "$(cd "$XDG_RUNTIME_DIR" && find home tmp -mindepth 1 | grep -i dbus)" "" "bus files after the run"

# --- 200,000 key events at once (a stuck key, a runaway macro): SIGTERM
# still ends the program. How soon is a figure, printed, not a verdict:
# wait_exit's bound is what tells a hang.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" start_app
python3 "$(dirname "$0")/key_flood.py" 200000 || fail "the key flood could not be sent"
end_by_sigterm "after 200,000 key events"

# --- A second SIGTERM while the program ends is ignored: exit code 0, not
# death by the signal, however soon after the first it comes.
for gap in 0 0.02 0.05 0.1 0.2; do
  start_app
  kill -TERM "$APP_PID"; sleep "$gap"; kill -TERM "$APP_PID" 2>/dev/null
  wait_exit; check_eq "$EXIT_CODE" 0 "exit code after two SIGTERMs $gap s apart"
done

# --- A session bus that accepts and never answers (a frozen bus daemon):
# the program goes on without it, and SIGTERM ends it, before its window
# is there as after (the times are printed).
python3 -c '
import socket, sys, threading
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1])
server.listen(16)
def drain(connection):
    while connection.recv(4096):
        pass
while True:
    threading.Thread(target=drain, args=(server.accept()[0],), daemon=True).start()
' "$XDG_RUNTIME_DIR/bus" &
MUTE_BUS=$!
for _ in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/bus" ] && break; sleep 0.05; done
(
  unset DBUS_SESSION_BUS_ADDRESS
  "$TARABON" >/dev/null 2>"$XDG_RUNTIME_DIR/mute.log" &
  APP_PID=$!
  sleep 0.3
  end_by_sigterm "while the bus keeps silent"

  start_app
  grep -q 'the session bus does not answer' "$XDG_RUNTIME_DIR/app.log" || fail "no word of the silent bus"
  say "Привет"
  expect_transcript 2 $'Человек: Привет\nТарабон: Очень приятно Вас видеть.' "a say without the silent bus"
  end_by_sigterm "beside a silent bus"
) || exit 1
kill "$MUTE_BUS"; wait "$MUTE_BUS" 2>/dev/null
rm -f "$XDG_RUNTIME_DIR/bus"

# --- A runtime folder that is another user's: its bus is not this
# session's, and is not asked.
if [ "$(id -u)" -eq 0 ]; then
  foreign=$(mktemp -d)
  python3 -c 'import socket, sys; s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(1); input()' \
    "$foreign/bus" < <(sleep 30) &
  FOREIGN_BUS=$!
  for _ in $(seq 50); do [ -S "$foreign/bus" ] && break; sleep 0.05; done
  chown -R nobody "$foreign"
  : >"$XDG_RUNTIME_DIR/app.log"
  (
    unset DBUS_SESSION_BUS_ADDRESS
    XDG_RUNTIME_DIR=$foreign "$TARABON" >/dev/null 2>>"$XDG_RUNTIME_DIR/app.log" &
    APP_PID=$!
    wait_window "Тарабон. Программа-собеседник" >/dev/null || fail "no main window beside another user's bus"
    kill -TERM "$APP_PID"
    wait_exit; check_eq "$EXIT_CODE" 0 "exit code beside another user's bus"
  ) || exit 1
  grep -q 'session bus' "$XDG_RUNTIME_DIR/app.log" && fail "another user's bus was asked: $(cat "$XDG_RUNTIME_DIR/app.log")"
  kill "$FOREIGN_BUS" 2>/dev/null; wait "$FOREIGN_BUS" 2>/dev/null
  rm -rf "$foreign"
fi

# --- A platform plugin that cannot load (here: a library it needs is
# broken): one line naming the library, exit 1; Qt's own messages too on
# request (QT_DEBUG_PLUGINS=1).
mkdir -p "$XDG_RUNTIME_DIR/broken"
echo "not a library" >"$XDG_RUNTIME_DIR/broken/libQt6XcbQpa.so.6"
message=$(LD_LIBRARY_PATH=$XDG_RUNTIME_DIR/broken "$TARABON" 2>&1 >/dev/null); code=$?
check_eq "$code" 1 "exit code with a broken platform plugin"
check_eq "$(printf '%s\n' "$message" | wc -l)" 1 "lines written with a broken platform plugin: $message"
case "$message" in
  "tarabon: cannot load Qt's platform plugin \"xcb\": $XDG_RUNTIME_DIR/broken/libQt6XcbQpa.so.6: "*) ;;
  *) fail "message with a broken platform plugin: $message" ;;
esac
message=$(LD_LIBRARY_PATH=$XDG_RUNTIME_DIR/broken QT_DEBUG_PLUGINS=1 "$TARABON" 2>&1 >/dev/null)
printf '%s\n' "$message" | grep -q 'libQt6XcbQpa.so.6' || fail "QT_DEBUG_PLUGINS=1 kept Qt's messages back"
[ "$(printf '%s\n' "$message" | wc -l)" -gt 1 ] || fail "QT_DEBUG_PLUGINS=1 showed no message of Qt's"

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
