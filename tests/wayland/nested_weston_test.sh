#!/usr/bin/env bash
# The real tarabon on a Wayland compositor that leaves the window's frame to
# the program (weston), clicked as a person clicks: a weston nested in Xvfb
# takes real input from xdotool, where the headless one takes none. The
# form's caption bar has no maximise button; a click where Qt's own bar
# has one changes nothing; the menu and the close box answer; the program
# ends with exit code 0. Windows are found on the screen by what changed.
# Usage: nested_weston_test.sh TARABON [SCREENSHOT_DIR]
set -uo pipefail
TARABON=$(realpath "$1")
SHOTS=${2:-}
. "$(dirname "$0")/../xvfb/lib.sh"
start_display none
socket=tarabon-nested-$$
# No panel: its clock would change the screen between two looks.
# No on-screen keyboard either, which weston shows for a text field.
printf '[shell]\npanel-position=none\n[input-method]\npath=\n' >"$XDG_RUNTIME_DIR/weston.ini"
weston --config="$XDG_RUNTIME_DIR/weston.ini" --backend=x11-backend.so --use-pixman --width=1280 --height=1024 \
  --socket="$socket" --idle-time=0 >"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
WESTON=$!
trap 'kill $WESTON 2>/dev/null; stop_display' EXIT
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston did not start: $(tail -n 5 "$XDG_RUNTIME_DIR/weston.log")"
sleep 1

# A look at the screen, with the pointer out of the way.
# weston's X11 output takes a pointer that moves a little before it stops.
point_at() {
  xdotool mousemove $(($1 - 3)) $(($2 - 3))
  sleep 0.1
  xdotool mousemove "$1" "$2"
  sleep 0.4
}
shot() {
  point_at 1270 1010
  import -window root "$XDG_RUNTIME_DIR/$1.png"
}
# A click as a hand makes it: pressed, held a moment, let go. (Pressed on a
# caption bar, it starts a move that the compositor ends at the release.)
click_at() {
  point_at "$1" "$2"
  xdotool mousedown 1
  sleep 0.2
  xdotool mouseup 1
}
# The corner ("X Y") of the form's caption bar of this width in a look: the
# bars are found by their colour, whatever weston draws around them.
caption_bar() {
  convert "$XDG_RUNTIME_DIR/$2.png" -fill black +opaque "$BAR_COLOUR" -fill white -opaque "$BAR_COLOUR" \
    -define connected-components:verbose=true -connected-components 4 null: 2>/dev/null \
    | awk -v width="$1" '$NF ~ /255,255,255|white/ { split($2, box, /[x+]/); if (box[1] == width && box[2] >= 20) { print box[3], box[4]; exit } }'
}
alive() { kill -0 "$APP_PID" 2>/dev/null || { wait "$APP_PID"; fail "the program ended ($?) after $1"; }; }

xdotool mousemove 640 512
sleep 0.3
# Qt's Wayland platform leaves libwayland's objects to the process's end; a
# sanitizer build would count them as the program's leaks.
(unset DISPLAY; WAYLAND_DISPLAY=$socket ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" exec "$TARABON") \
  >/dev/null 2>"$XDG_RUNTIME_DIR/app.log" &
APP_PID=$!
sleep 3
shot main
# The colour of the form's caption bar: the default palette's mid tone.
BAR_COLOUR="srgb(184,184,184)"
read -r MX MY <<<"$(caption_bar 514 main)"
[ -n "${MX:-}" ] || fail "no caption bar of the main window's width on the screen"
[ -n "$SHOTS" ] && convert "$XDG_RUNTIME_DIR/main.png" -crop 540x380+$((MX - 10))+$((MY - 10)) "$SHOTS/wayland-main.png"

# About from the menu bar: Alt+С, then О, as on the X desktops.
xdotool key alt+Cyrillic_es
sleep 0.5
xdotool key Cyrillic_o
sleep 1
shot about
read -r AX AY <<<"$(caption_bar 161 about)"
[ -n "${AX:-}" ] || fail "About did not open, or not with a caption bar of its width"
[ -n "$SHOTS" ] && convert "$XDG_RUNTIME_DIR/about.png" -crop 190x210+$((AX - 15))+$((AY - 15)) "$SHOTS/wayland-about.png"

# Where Qt's own caption bar has its maximise button (49 to 31 pixels from
# the right, 6 to 24 from the top): one click there ended the program.
click_at $((AX + 161 - 40)) $((AY + 13))
sleep 1
alive "a click where Qt's maximise button would be"
shot after
check_eq "$(caption_bar 161 after)" "$AX $AY" "About after a click where Qt's maximise button would be"

# Enter closes About: the keys reach it after the click on its bar.
xdotool key Return
sleep 1
alive "Enter in About"
shot closed
[ -z "$(caption_bar 161 closed)" ] || fail "Enter did not close About"

# The main window: the same place on its bar, then the ending signal.
click_at $((MX + 514 - 40)) $((MY + 13))
sleep 1
alive "a click where Qt's maximise button would be on the main window"
kill -TERM "$APP_PID"
wait_exit
check_eq "$EXIT_CODE" 0 "exit code"
echo "1 passed, 0 failed"
