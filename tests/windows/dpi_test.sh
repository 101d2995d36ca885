#!/usr/bin/env bash
# tarabon.exe on a desktop at 150 % (144 pixels per inch, the Wine prefix's
# LogPixels): the windows' client areas half as large again as designed, a
# say answered, About at the main window's corner + 30 (the design's 20,
# scaled), and a screenshot to look at; the layer's own test of bounds,
# client size and font at that DPI. The prefix is set back to 96 at the end.
# WINEPREFIX is the caller's, made ready.
# Usage: dpi_test.sh TARABON_EXE FORMS_TESTS_EXE SCREENSHOT
set -uo pipefail
TARABON=$1 FORMS_TESTS=$2 SHOT=$3
. "$(dirname "$0")/../xvfb/lib.sh"
log_pixels() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -k; wineserver -w
}
wineserver -k 2>/dev/null; wineserver -w
log_pixels 144
start_display
export WINEDEBUG=-all LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8

TARABON_TEST_DPI=144 timeout 120 wine "$FORMS_TESTS" --gtest_filter='*Dpi*' >"$XDG_RUNTIME_DIR/dpi.log" 2>&1 \
  || { cat "$XDG_RUNTIME_DIR/dpi.log" >&2; fail "the layer's DPI test at 144"; }

wine "$TARABON" >/dev/null 2>>"$XDG_RUNTIME_DIR/app.log" &
APP_PID=$!
# Wine's first start of a program can take most of a minute.
MAIN=$(wait_window "Тарабон. Программа-собеседник" 60) || fail "the main window did not appear"
sleep 0.5
# 514 x 304 designed, the menu bar above the client area.
check_eq "$(xwininfo -id "$MAIN" | awk '/Width:/ {print $2}')" 771 "the main window's client width at 144"
say "Привет!"
expect_transcript 0 $'Человек: Привет!\nТарабон: Очень приятно Вас видеть.\n' "a say at 144"
sleep 0.3
corner=$(frame_corner "$MAIN")
geometry=$(xwininfo -id "$MAIN" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
import -window root -crop "$((${geometry%x*} + 40))x$((${geometry#*x} + 80))+$((${corner%,*} - 20))+$((${corner#*,} - 20))" \
  "$SHOT"

xdotool key alt+Cyrillic_es Cyrillic_o
ABOUT=$(wait_window "   О программе") || fail "About did not open"
sleep 0.3
# 161 x 156 designed, at 150 % rounded half away from zero.
check_eq "$(client_size "$ABOUT")" "242x234" "About's client area at 144"
check_eq "$(frame_corner "$ABOUT")" "$((${corner%,*} + 30)),$((${corner#*,} + 30))" "About's corner at 144"
xdotool key Return
wait_gone "   О программе" || fail "Enter did not close About"
sleep 0.3
xdotool key alt+F4
wait_exit; check_eq "$EXIT_CODE" 0 "the exit code at 144"
log_pixels 96
echo "1 passed, 0 failed"
