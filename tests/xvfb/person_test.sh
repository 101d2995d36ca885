#!/usr/bin/env bash
# The real tarabon under Xvfb and openbox, driven as a person would: typing
# Russian, Enter, the transcript read back through the clipboard, the menus
# by their keys, Help and About at the main window's corner + 20, Escape in
# About, the window manager's minimise and restore, the close box, Alt+F4,
# "Выход", and exit code 0 from each. The same session for the Windows
# program, with Wine as the launcher (tests/windows/person_test.sh).
# Usage: person_test.sh [--launcher wine] TARABON [SCREENSHOT_DIR]
set -uo pipefail
LAUNCHER=()
if [ "${1:-}" = --launcher ]; then LAUNCHER=("$2"); shift 2; fi
TARABON=$1
SHOTS=${2:-}
. "$(dirname "$0")/lib.sh"
start_display
under_wine() { [ "${LAUNCHER[*]}" = wine ]; }

# Screenshots for the README: the three windows on Linux, the main window
# under Wine.
shot() {
  [ -n "$SHOTS" ] || return 0
  if under_wine; then
    [ "$1" = main ] && import -window root -crop "$2" "$SHOTS/windows.png"
  else
    import -window root -crop "$2" "$SHOTS/$1.png"
  fi
  return 0
}

start_app() {
  "${LAUNCHER[@]}" "$TARABON" >/dev/null 2>>"$XDG_RUNTIME_DIR/app.log" &
  APP_PID=$!
  # Wine's first start in a prefix takes a while.
  MAIN=$(wait_window "Тарабон. Программа-собеседник" "$(under_wine && echo 60 || echo 10)") \
    || fail "the main window did not appear"
  sleep "$(under_wine && echo 0.5 || echo 0.3)"
}

# --- A conversation, the windows, and "Выход".
start_app
check_eq "$(xwininfo -id "$MAIN" | awk '/Width:/ {print $2}')" 514 "main window's client width"
if under_wine; then
  # Wine keeps each window's client where Windows' own frame would put it
  # and lets openbox draw a frame of other widths around it, so only the
  # corners' distances are the program's on this screen. The main window
  # carries the program's icon at 16 and 32 pixels: in the 32-pixel one,
  # the eye's white and green pixels where the pixel map has them.
  icons=$(xprop -notype -id "$MAIN" 32c _NET_WM_ICON | python3 -c '
import sys
v = [int(x) for x in sys.stdin.read().split("=", 1)[1].replace(",", " ").split()]
sizes, i = {}, 0
while i + 2 <= len(v):
    w, h = v[i], v[i + 1]; sizes[w] = v[i + 2:i + 2 + w * h]; i += 2 + w * h
big = sizes.get(32, [0] * 1024)
print(sorted(sizes), "%08x %08x" % (big[7 * 32 + 10], big[7 * 32 + 11]))')
  check_eq "$icons" "[16, 32] ffffffff ff00a000" "the main window's icon"
else
  check_eq "$(frame_corner "$MAIN")" "250,175" "main window's outer corner"
fi
main_corner=$(frame_corner "$MAIN")
plus20="$(( ${main_corner%,*} + 20 )),$(( ${main_corner#*,} + 20 ))"

say "Привет!"
say "Как дела?"
expected=$'Человек: Привет!\nТарабон: Очень приятно Вас видеть.\nЧеловек: Как дела?\nТарабон: У меня все хорошо, а у Вас?\n'
expect_transcript 0 "$expected" "transcript after two says"
say "Кто ты такой"
sleep 0.3
shot main 560x380+240+165

# The window manager minimises the window and restores it: that is no new
# showing, so the transcript stays as it was.
before=$(transcript; echo .)
xdotool windowminimize --sync "$MAIN"
xprop -id "$MAIN" WM_STATE | grep -q 'window state: Iconic' || fail "the window manager did not minimise the main window"
# (xdotool says that no window is active while the program is minimised.)
xdotool windowactivate --sync "$MAIN" 2>/dev/null
xprop -id "$MAIN" WM_STATE | grep -q 'window state: Normal' || fail "the window manager did not restore the main window"
sleep 0.5
expect_transcript 0 "${before%.}" "the transcript after a minimise and a restore"

# Help: Alt+С, then С. Closed with Alt+F4; the focus is back in the input line.
xdotool key alt+Cyrillic_es Cyrillic_es
HELP=$(wait_window "Как работает Тарабон?") || fail "Help did not open"
sleep 0.3
check_eq "$(frame_corner "$HELP")" "$plus20" "Help's corner"
shot help 560x400+260+185
xdotool key alt+F4
wait_gone "Как работает Тарабон?" || fail "Alt+F4 did not close Help"
sleep 0.3
say "Спасибо"
expect_transcript 2 $'Человек: Спасибо\nТарабон: На здоровье!' "a say right after Help closed"

# About: Alt+С, then О. Escape does nothing; the close box closes it.
xdotool key alt+Cyrillic_es Cyrillic_o
ABOUT=$(wait_window "   О программе") || fail "About did not open"
sleep 0.3
check_eq "$(frame_corner "$ABOUT")" "$plus20" "About's corner"
shot about 200x200+262+187
xdotool key Escape
sleep 0.3
xdotool search --onlyvisible --name "$(title_pattern "   О программе")" >/dev/null || fail "Escape closed About"
# The main window's close box does not answer while About is open.
click_close_box "$MAIN"
sleep 0.3
kill -0 "$APP_PID" 2>/dev/null || fail "the main window closed under a modal window"
click_close_box "$ABOUT"
wait_gone "   О программе" || fail "the close box did not close About"

# After the person has dragged the main window by its title bar, About
# opens at its new corner + 20; Enter on the focused "Закрыть" closes it.
corner=$(frame_corner "$MAIN")
xdotool mousemove $(( ${corner%,*} + 100 )) $(( ${corner#*,} + 10 )) mousedown 1
sleep 0.2
xdotool mousemove_relative -- 75 60
sleep 0.2
xdotool mousemove_relative -- 75 65 mouseup 1
sleep 0.5
moved=$(frame_corner "$MAIN")
[ "$moved" != "$corner" ] || fail "the drag left the main window at $corner"
xdotool key alt+Cyrillic_es Cyrillic_o
ABOUT=$(wait_window "   О программе") || fail "About did not open again"
sleep 0.3
check_eq "$(frame_corner "$ABOUT")" "$(( ${moved%,*} + 20 )),$(( ${moved#*,} + 20 ))" "About after the move"
xdotool key Return
wait_gone "   О программе" || fail "Enter did not close About"
sleep 0.3

# The menu bar from the keyboard lends the focus and hands it back: the
# unfinished line is not selected, the next key goes after it.
xdotool type --delay 30 "абв"
xdotool key alt+Cyrillic_de
sleep 0.3
xdotool key Escape Escape
sleep 0.3
say "г"
expect_transcript 2 "Человек: абвг"$'\n'"$(transcript | tail -n 1)" "the line after Alt+Д, Esc, Esc"

# "&Выход": Alt+Д, then В.
xdotool key alt+Cyrillic_de Cyrillic_ve
wait_exit; check_eq "$EXIT_CODE" 0 "exit code after Выход"

# --- Closing the main window ends the program too: close box, then Alt+F4.
expect_main_window_closes

# The session ending (SIGTERM at logout or shutdown) ends it the same way,
# even with a modal window open. Windows ends a program at logout by ending
# its process, so there is nothing of the program's to check under Wine.
if ! under_wine; then
  start_app
  xdotool key alt+Cyrillic_es Cyrillic_o
  wait_window "   О программе" >/dev/null || fail "About did not open"
  kill -TERM "$APP_PID"
  wait_exit; check_eq "$EXIT_CODE" 0 "exit code after SIGTERM"
fi

echo "1 passed, 0 failed"
