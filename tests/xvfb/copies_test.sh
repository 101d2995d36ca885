#!/usr/bin/env bash
# Three copies of tarabon at once under Xvfb: each answers its own says, and
# each ends with exit code 0.
# Usage: copies_test.sh TARABON
set -uo pipefail
TARABON=$1
. "$(dirname "$0")/lib.sh"
start_display

pids=() windows=()
for i in 1 2 3; do
  "$TARABON" >/dev/null 2>>"$XDG_RUNTIME_DIR/app.log" &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  window=
  for _ in $(seq 200); do
    window=$(xdotool search --all --onlyvisible --pid "$pid" --name "$(title_pattern "Тарабон. Программа-собеседник")" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || fail "copy $pid showed no window"
  windows+=("$window")
done

# They all open at the same place; spread them out so that a click reaches
# each one's input line, as a person would.
places=("0 0" "640 0" "0 420")
for i in 0 1 2; do xdotool windowmove "${windows[$i]}" ${places[$i]}; done
sleep 0.5
[ -n "${SHOT:-}" ] && import -window root "$SHOT"
click_input_line() {
  local x y h
  x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
  h=$(xwininfo -id "$1" | awk '/Height:/ {print $2}')
  xdotool mousemove $((x + 100)) $((y + h - 12)) click 1
  sleep 0.2
}
for i in 0 1 2; do
  click_input_line "${windows[$i]}"
  say "Привет, копия $((i + 1))"
done
for i in 0 1 2; do
  click_input_line "${windows[$i]}"
  expect_transcript 0 "Человек: Привет, копия $((i + 1))"$'\nТарабон: Очень приятно Вас видеть.\n' \
    "copy $((i + 1)) holds its own say only"
done

for i in 0 1 2; do
  click_input_line "${windows[$i]}"
  xdotool key alt+F4
  APP_PID=${pids[$i]}
  wait_exit
  check_eq "$EXIT_CODE" 0 "copy $((i + 1))'s exit code"
done
echo "1 passed, 0 failed"
