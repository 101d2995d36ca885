# Shared by the tests that drive the real program under Xvfb: a display of
# its own with a window manager, and helpers that act as a person would.

. "$(dirname "${BASH_SOURCE[0]}")/wm.sh"

fail() {
  echo "FAIL: $*" >&2
  [ -s "${XDG_RUNTIME_DIR:-/nonexistent}/app.log" ] && sed 's/^/  program: /' "$XDG_RUNTIME_DIR/app.log" >&2
  exit 1
}
check_eq() { [ "$1" = "$2" ] || fail "$3: expected [$2], got [$1]"; }

# Starts Xvfb on a display number it picks itself (-displayfd), so that any
# number of tests can start one at once; it names the number once it takes
# connections. Sets DISPLAY and XVFB_PID.
start_xvfb() {
  local named=$XDG_RUNTIME_DIR/xvfb-display number=
  mkfifo "$named"
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -noreset -nolisten tcp 3>"$named" \
    >"$XDG_RUNTIME_DIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  read -r -t 30 number <"$named"
  rm -f "$named"
  [ -n "$number" ] || { cat "$XDG_RUNTIME_DIR/xvfb.log" >&2; fail "Xvfb did not start"; }
  export DISPLAY=":$number"
}

# Usage: start_display [WINDOW_MANAGER] (see wm.sh; openbox when not named).
# XVFB_SCREEN sets the screen, 1280x1024x24 when unset.
start_display() {
  export DBUS_SESSION_BUS_ADDRESS=disabled:
  export XDG_RUNTIME_DIR; XDG_RUNTIME_DIR=$(mktemp -d)
  unset QT_QPA_PLATFORM
  trap stop_display EXIT
  start_xvfb
  # Cyrillic first, so that typed Russian text and Alt with a Russian letter
  # are what a person on a Russian layout sends. Set before the window
  # manager starts: a keymap change while it starts up loses map requests.
  setxkbmap -layout ru,us
  start_window_manager "${1:-openbox}"
}

# The session bus that an autolaunch started for this user on this display
# (dbus-launch owns a selection there that names the machine and the user):
# its owner's window id, or nothing.
bus_on_display() {
  python3 - "$(id -un)" "$(cat /var/lib/dbus/machine-id 2>/dev/null || cat /etc/machine-id)" <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
display = x.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
owner = x.XGetSelectionOwner(display, x.XInternAtom(display, f"_DBUS_SESSION_BUS_SELECTION_{sys.argv[1]}_{sys.argv[2]}".encode(), 0))
if owner:
    print(hex(owner))
PY
}

stop_display() {
  [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null
  stop_window_manager
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$XDG_RUNTIME_DIR"
}

# xdotool takes a title as a regular expression.
title_pattern() { printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$?+(){}|]/\\&/g')"; }

# Waits for a visible window with exactly this title, SECONDS at most (10);
# prints its id.
wait_window() {
  local id
  for _ in $(seq $(( ${2:-10} * 20 ))); do
    id=$(xdotool search --onlyvisible --name "$(title_pattern "$1")" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

wait_gone() {
  for _ in $(seq $(( ${2:-10} * 20 ))); do
    xdotool search --onlyvisible --name "$(title_pattern "$1")" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  return 1
}

# The outer frame's corner: the client's true corner (xwininfo) less the
# frame's left and top widths.
frame_corner() {
  local x y extents left top
  x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
  if [ -z "$extents" ]; then
    # A window manager that names no frame widths (i3), or none at all: the
    # frame is the window's ancestor that sits on the root window.
    local window=$1 parent root
    root=$(xwininfo -root | awk '/Window id:/ {print $4}')
    while parent=$(xwininfo -children -id "$window" | awk '/Parent window id:/ {print $4}') && [ "$parent" != "$root" ]; do
      window=$parent
    done
    x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
    echo "$x,$y"
    return
  fi
  left=$(echo "$extents" | cut -d, -f1 | tr -d ' ')
  top=$(echo "$extents" | cut -d, -f3 | tr -d ' ')
  echo "$((x - left)),$((y - top))"
}

client_size() {
  local w h
  w=$(xwininfo -id "$1" | awk '/Width:/ {print $2}')
  h=$(xwininfo -id "$1" | awk '/Height:/ {print $2}')
  echo "${w}x${h}"
}

# Clicks the close box: openbox puts it at the right end of the title bar.
click_close_box() {
  local corner x y w right
  corner=$(frame_corner "$1")
  x=${corner%,*}; y=${corner#*,}
  w=$(xwininfo -id "$1" | awk '/Width:/ {print $2}')
  right=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //' | cut -d, -f2 | tr -d ' ')
  xdotool mousemove $((x + w + right - 8)) $((y + 10)) click 1
}

say() {
  xdotool type --delay 30 "$1"
  xdotool key Return
  sleep 0.2
}

# The transcript's text, as the person would copy it: Tab twice from the
# input line, select all, copy; read back while the program runs. The
# clipboard is given a marker first: copying an empty transcript copies
# nothing, and would leave the last copy's text to be read.
transcript() {
  printf '(nothing was copied)' | xclip -selection clipboard -i >/dev/null 2>&1
  xdotool key Tab Tab ctrl+a ctrl+c
  sleep 0.3
  xclip -o -selection clipboard
  xdotool key Tab
  sleep 0.1
}

# Waits for the program to end (in this shell, so that wait sees the child)
# and leaves its exit code in EXIT_CODE.
# Checks the transcript's last LINES lines (all when 0), asking again for a
# while, since a slow machine may still be handling the keys typed.
expect_transcript() {
  local lines=$1 expected=$2 what=$3 text
  for _ in $(seq 20); do
    text=$(transcript; echo .)
    text=${text%.}
    [ "$lines" -gt 0 ] && text=$(printf '%s' "$text" | tail -n "$lines")
    [ "$text" = "$expected" ] && return 0
    sleep 0.5
  done
  fail "$what: expected [$expected], got [$text]"
}

wait_exit() {
  EXIT_CODE=timeout
  for _ in $(seq 400); do
    if ! kill -0 "$APP_PID" 2>/dev/null; then
      wait "$APP_PID"
      EXIT_CODE=$?
      APP_PID=
      return 0
    fi
    sleep 0.05
  done
}

# Closing the main window ends the program: by its close box after a say,
# then by Alt+F4, exit code 0 each time. The caller's start_app starts the
# program and sets MAIN.
expect_main_window_closes() {
  start_app
  say "Привет"
  click_close_box "$MAIN"
  wait_exit; check_eq "$EXIT_CODE" 0 "exit code after the close box"

  start_app
  xdotool key alt+F4
  wait_exit; check_eq "$EXIT_CODE" 0 "exit code after Alt+F4"
}
