#!/usr/bin/env bash
# The real tarabon.exe under Wine, Xvfb and openbox, driven as a person
# would drive it: Russian typed and said by Enter, the transcript read back
# through the clipboard, the menus by their keys, Help and About at the main
# window's corner + 20, Escape in About, the close box, Alt+F4, "Выход",
# and exit code 0 from each. (Wine hands the clipboard to X with LF line
# breaks.) WINEPREFIX is the caller's, made ready.
# Usage: person_test.sh TARABON_EXE [SCREENSHOT]
set -uo pipefail
TARABON=$1
SHOT=${2:-}
. "$(dirname "$0")/../xvfb/lib.sh"
start_display
export WINEDEBUG=-all LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8

start_app() {
  wine "$TARABON" >/dev/null 2>>"$XDG_RUNTIME_DIR/app.log" &
  APP_PID=$!
  # Wine's first start in a prefix takes a while.
  for _ in 1 2 3 4 5 6; do
    MAIN=$(wait_window "Тарабон. Программа-собеседник") && break
  done
  [ -n "$MAIN" ] || fail "the main window did not appear"
  sleep 0.5
}

# --- A conversation, the windows, and "Выход".
start_app
# Wine keeps each window's client where Windows' own frame would put it and
# lets openbox draw a frame of other widths around it, so only the corners'
# distances are the program's on this screen, not where openbox's frame starts.
check_eq "$(xwininfo -id "$MAIN" | awk '/Width:/ {print $2}')" 514 "main window's client width"
# The main window carries the program's icon, at the sizes the window manager shows.
# The main window carries the program's icon at 16 and 32 pixels: in the
# 32-pixel one, the eye's white and green pixels where the pixel map has them.
icons=$(xprop -notype -id "$MAIN" 32c _NET_WM_ICON | python3 -c '
import sys
v = [int(x) for x in sys.stdin.read().split("=", 1)[1].replace(",", " ").split()]
sizes, i = {}, 0
while i + 2 <= len(v):
    w, h = v[i], v[i + 1]; sizes[w] = v[i + 2:i + 2 + w * h]; i += 2 + w * h
big = sizes.get(32, [0] * 1024)
print(sorted(sizes), "%08x %08x" % (big[7 * 32 + 10], big[7 * 32 + 11]))')
check_eq "$icons" "[16, 32] ffffffff ff00a000" "the main window's icon"

say "Привет!"
say "Как дела?"
expected=$'Человек: Привет!\nТарабон: Очень приятно Вас видеть.\nЧеловек: Как дела?\nТарабон: У меня все хорошо, а у Вас?\n'
expect_transcript 0 "$expected" "transcript after two says"
say "Кто ты такой"
[ -n "$SHOT" ] && { sleep 0.3; import -window root -crop 560x380+240+165 "$SHOT"; }
main_corner=$(frame_corner "$MAIN")
plus20="$(( ${main_corner%,*} + 20 )),$(( ${main_corner#*,} + 20 ))"

# Help: Alt+С, then С. Closed with Alt+F4; the focus is back in the input line.
xdotool key alt+Cyrillic_es Cyrillic_es
HELP=$(wait_window "Как работает Тарабон?") || fail "Help did not open"
sleep 0.3
check_eq "$(frame_corner "$HELP")" "$plus20" "Help's corner"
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
xdotool key Escape
sleep 0.3
xdotool search --onlyvisible --name "$(title_pattern "   О программе")" >/dev/null || fail "Escape closed About"
# The main window's close box does not answer while About is open.
click_close_box "$MAIN"
sleep 0.3
kill -0 "$APP_PID" 2>/dev/null || fail "the main window closed under a modal window"
click_close_box "$ABOUT"
wait_gone "   О программе" || fail "the close box did not close About"

# Enter on the focused "Закрыть" closes About.
xdotool key alt+Cyrillic_es Cyrillic_o
wait_window "   О программе" >/dev/null || fail "About did not open again"
sleep 0.3
xdotool key Return
wait_gone "   О программе" || fail "Enter did not close About"
sleep 0.3

# "&Выход": Alt+Д, then В.
xdotool key alt+Cyrillic_de Cyrillic_ve
wait_exit; check_eq "$EXIT_CODE" 0 "exit code after Выход"

# --- Closing the main window ends the program too: close box, then Alt+F4.
expect_main_window_closes

echo "1 passed, 0 failed"
