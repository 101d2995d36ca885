#!/usr/bin/env bash
# The real tarabon under Xvfb and openbox, driven as a person would: typing
# Russian, Enter, the menus by their keys, Alt+F4 and the close box.
# Usage: person_test.sh TARABON [SCREENSHOT_DIR]
set -uo pipefail
TARABON=$1
SHOTS=${2:-}
. "$(dirname "$0")/lib.sh"
start_display

shot() { [ -n "$SHOTS" ] && import -window root -crop "$2" "$SHOTS/$1.png"; return 0; }

start_app() {
  "$TARABON" >/dev/null 2>>"$XDG_RUNTIME_DIR/app.log" &
  APP_PID=$!
  MAIN=$(wait_window "Тарабон. Программа-собеседник") || fail "the main window did not appear"
  sleep 0.3
}

# --- A conversation, the windows, and "Выход".
start_app
check_eq "$(frame_corner "$MAIN")" "250,175" "main window's outer corner"
size=$(client_size "$MAIN")
check_eq "${size%x*}" 514 "main window's client width"

say "Привет!"
say "Как дела?"
expected=$'Человек: Привет!\nТарабон: Очень приятно Вас видеть.\nЧеловек: Как дела?\nТарабон: У меня все хорошо, а у Вас?\n'
expect_transcript 0 "$expected" "transcript after two says"
say "Кто ты такой"
shot main 560x380+240+165

# Help: Alt+С, then С. Closed with Alt+F4; the focus is back in the input line.
xdotool key alt+Cyrillic_es Cyrillic_es
HELP=$(wait_window "Как работает Тарабон?") || fail "Help did not open"
sleep 0.3
check_eq "$(frame_corner "$HELP")" "270,195" "Help's outer corner"
shot help 560x400+260+185
xdotool key alt+F4
wait_gone "Как работает Тарабон?" || fail "Alt+F4 did not close Help"
say "Спасибо"
expect_transcript 2 $'Человек: Спасибо\nТарабон: На здоровье!' "a say right after Help closed"

# About: Alt+С, then О. Escape does nothing; the close box closes it.
xdotool key alt+Cyrillic_es Cyrillic_o
ABOUT=$(wait_window "   О программе") || fail "About did not open"
sleep 0.3
check_eq "$(frame_corner "$ABOUT")" "270,195" "About's outer corner"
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
# opens at its new corner + 20.
corner=$(frame_corner "$MAIN")
xdotool mousemove $(( ${corner%,*} + 100 )) $(( ${corner#*,} + 10 )) mousedown 1
sleep 0.2
xdotool mousemove_relative -- 75 60
sleep 0.2
xdotool mousemove_relative -- 75 65 mouseup 1
sleep 0.5
moved=$(frame_corner "$MAIN")
xdotool key alt+Cyrillic_es Cyrillic_o
ABOUT=$(wait_window "   О программе") || fail "About did not open again"
sleep 0.3
check_eq "$(frame_corner "$ABOUT")" "$(( ${moved%,*} + 20 )),$(( ${moved#*,} + 20 ))" "About after the move"
xdotool key Return
wait_gone "   О программе" || fail "Enter did not close About"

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
# even with a modal window open.
start_app
xdotool key alt+Cyrillic_es Cyrillic_o
wait_window "   О программе" >/dev/null || fail "About did not open"
kill -TERM "$APP_PID"
wait_exit; check_eq "$EXIT_CODE" 0 "exit code after SIGTERM"

echo "1 passed, 0 failed"
