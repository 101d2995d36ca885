#!/usr/bin/env bash
# The real tarabon under the window managers people run: where the dialogs
# open (the main window's corner + 20, near the screen's edge too, as far as
# each window manager allows it), the frame's functions the program asks
# for, a modal dialog that the window manager minimises coming back, and a
# dialog the person drags as soon as it opens staying where it was dragged.
# Usage: window_managers_test.sh TARABON [SCREENSHOT_DIR]
set -uo pipefail
TARABON=$1
SHOTS=${2:-}
HERE=$(dirname "$0")
MAIN_TITLE="Тарабон. Программа-собеседник"
HELP_TITLE="Как работает Тарабон?"
ABOUT_TITLE="   О программе"

open_dialog() {
  if [ "$1" = "$ABOUT_TITLE" ]; then xdotool key alt+Cyrillic_es Cyrillic_o; else xdotool key alt+Cyrillic_es Cyrillic_es; fi
  DIALOG=$(wait_window "$1") || fail "$1 did not open under $WINDOW_MANAGER"
  sleep 1.2
}
close_dialog() {
  wmctrl -i -c "$DIALOG"
  wait_gone "$1" || fail "$1 did not close under $WINDOW_MANAGER"
}
plus20() { local c; c=$(frame_corner "$MAIN"); echo "$(( ${c%,*} + 20 )),$(( ${c#*,} + 20 ))"; }

# Drags the main window by its title bar towards X,Y, as a person does.
drag_main() {
  local c cx cy
  c=$(frame_corner "$MAIN"); cx=${c%,*}; cy=${c#*,}
  xdotool mousemove $((cx + 150)) $((cy + 8)) mousedown 1
  sleep 0.2
  for _ in $(seq 10); do xdotool mousemove_relative -- $(( ($1 - cx) / 10 )) $(( ($2 - cy) / 10 )); sleep 0.05; done
  xdotool mouseup 1
  sleep 0.7
}

# Whether the dialog's frame lies wholly on the 1280x1024 screen.
on_screen() {
  local c w h
  c=$(frame_corner "$DIALOG")
  w=$(xwininfo -id "$DIALOG" | awk '/Width:/ {print $2}')
  h=$(xwininfo -id "$DIALOG" | awk '/Height:/ {print $2}')
  [ "${c%,*}" -ge 0 ] && [ "${c#*,}" -ge 0 ] && [ $(( ${c%,*} + w )) -le 1280 ] && [ $(( ${c#*,} + h )) -le 1024 ]
}

check_window_manager() (
  . "$HERE/lib.sh"
  start_display "$1"
  "$TARABON" >/dev/null 2>>"$XDG_RUNTIME_DIR/app.log" &
  APP_PID=$!
  MAIN=$(wait_window "$MAIN_TITLE") || fail "the main window did not appear under $1"
  sleep 0.5

  if [ "$1" = i3 ]; then
    # Tiled as it maps: the dialogs follow the tile, not the corner asked for.
    check_eq "$(frame_corner "$MAIN")" "0,0" "the main window's tile under i3"
  else
    check_eq "$(frame_corner "$MAIN")" "250,175" "the main window's corner under $1"
  fi
  for dialog in "$HELP_TITLE" "$ABOUT_TITLE"; do
    open_dialog "$dialog"
    check_eq "$(frame_corner "$DIALOG")" "$(plus20)" "$dialog under $1"
    close_dialog "$dialog"
  done

  # The frame offers to move and to close, and the main window to
  # minimise; neither to resize nor to maximise.
  open_dialog "$ABOUT_TITLE"
  check_eq "$(xprop -id "$MAIN" _MOTIF_WM_HINTS | sed 's/.*= //')" "0x3, 0x2c, 0x3a, 0x0, 0x0" "the main window's hints"
  check_eq "$(xprop -id "$DIALOG" _MOTIF_WM_HINTS | sed 's/.*= //')" "0x3, 0x24, 0xa, 0x0, 0x0" "About's hints"
  if [ -n "$SHOTS" ]; then
    c=$(frame_corner "$DIALOG")
    import -window root -crop 230x230+$(( ${c%,*} - 10 ))+$(( ${c#*,} - 10 )) "$SHOTS/about-$1.png"
  fi
  # Minimised by the window manager (some offer it whatever the hints say),
  # the modal dialog and the window under it come back, and keys reach it.
  xdotool windowminimize "$DIALOG"
  sleep 1
  xprop -id "$DIALOG" WM_STATE | grep -q 'window state: Normal' || fail "About stayed minimised under $1"
  xprop -id "$MAIN" WM_STATE | grep -q 'window state: Normal' || fail "the main window stayed minimised under $1"
  xdotool key Return
  wait_gone "$ABOUT_TITLE" || fail "Enter did not reach About after it was minimised under $1"

  # Near the screen's bottom right corner, the dialogs lie partly off the
  # screen at the main window's corner + 20, except where the window manager
  # forbids that: metacity puts them wholly on the screen.
  if [ "$1" != i3 ]; then
    drag_main 1000 850
    moved=$(frame_corner "$MAIN")
    [ "${moved%,*}" -gt 800 ] && [ "${moved#*,}" -gt 700 ] || fail "the drag left the main window at $moved under $1"
    for dialog in "$HELP_TITLE" "$ABOUT_TITLE"; do
      open_dialog "$dialog"
      if [ "$1" = metacity ]; then
        on_screen || fail "$dialog at $(frame_corner "$DIALOG"), not on the screen, under metacity"
      else
        check_eq "$(frame_corner "$DIALOG")" "$(plus20)" "$dialog near the screen's corner under $1"
      fi
      close_dialog "$dialog"
    done
  fi
  echo "$1: main at $(frame_corner "$MAIN"), the dialogs as expected"

  kill -TERM "$APP_PID"
  wait_exit
  check_eq "$EXIT_CODE" 0 "exit code under $1"
)

failed=0
for wm in openbox kwin metacity xfwm4 i3 i3-float; do
  echo "== $wm"
  check_window_manager "$wm" || failed=1
done

# --- openbox: a dialog opened partly off the screen and dragged by the
# person at once stays where it was dragged.
echo "== openbox, a dialog dragged as it opens"
(
  . "$HERE/lib.sh"
  start_display openbox
  "$TARABON" >/dev/null 2>>"$XDG_RUNTIME_DIR/app.log" &
  APP_PID=$!
  MAIN=$(wait_window "$MAIN_TITLE") || fail "the main window did not appear"
  sleep 0.5
  WINDOW_MANAGER=openbox
  drag_main 1100 900
  xdotool key alt+Cyrillic_es Cyrillic_es
  DIALOG=$(wait_window "$HELP_TITLE") || fail "Help did not open"
  sleep 0.3
  c=$(frame_corner "$DIALOG")
  check_eq "$c" "$(plus20)" "Help as it opened"
  # Its title bar, left of its buttons, dragged to 300,300 within the first
  # second.
  xdotool mousemove $(( ${c%,*} + 60 )) $(( ${c#*,} + 8 )) mousedown 1
  for _ in $(seq 10); do
    xdotool mousemove_relative -- $(( (300 - ${c%,*}) / 10 )) $(( (300 - ${c#*,}) / 10 ))
    sleep 0.02
  done
  xdotool mouseup 1
  dragged=$(frame_corner "$DIALOG")
  sleep 1.5
  [ "$(( ${dragged%,*} - 300 ))" -ge -10 ] && [ "$(( ${dragged%,*} - 300 ))" -le 10 ] \
    && [ "$(( ${dragged#*,} - 300 ))" -ge -10 ] && [ "$(( ${dragged#*,} - 300 ))" -le 10 ] \
    || fail "the drag left Help at $dragged"
  check_eq "$(frame_corner "$DIALOG")" "$dragged" "Help dragged as it opened, a second later"
  kill -TERM "$APP_PID"
  wait_exit
  check_eq "$EXIT_CODE" 0 "exit code"
) || failed=1

[ $failed -eq 0 ] && echo "1 passed, 0 failed"
exit $failed
