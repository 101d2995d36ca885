#!/usr/bin/env bash
# The real tarabon under valgrind's memcheck, driven under Xvfb: start, a few
# hundred says, both dialogs, then "Выход". No block of the program's own is
# definitely or indirectly lost, and the exit code is 0.
# Usage: memcheck_test.sh TARABON SUPPRESSIONS [SAYS]
set -uo pipefail
TARABON=$1
SUPPRESSIONS=$2
SAYS=${3:-300}
. "$(dirname "$0")/lib.sh"
start_display
report="$XDG_RUNTIME_DIR/memcheck.txt"

valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
  --errors-for-leak-kinds=definite,indirect --error-exitcode=99 --num-callers=30 \
  --suppressions="$SUPPRESSIONS" --log-file="$report" "$TARABON" >/dev/null 2>&1 &
APP_PID=$!
# Under valgrind on a busy machine the start takes a while.
wait_window "Тарабон. Программа-собеседник" 120 >/dev/null || { cat "$report" >&2; fail "no main window under valgrind"; }
sleep 1
for i in $(seq "$SAYS"); do
  xdotool type --delay 10 "ну $i"
  xdotool key Return
done
# Every say landed: the transcript holds two lines for each.
lines=0
for _ in $(seq 60); do
  lines=$(transcript | wc -l)
  [ "$lines" -eq $((2 * SAYS)) ] && break
  sleep 1
done
check_eq "$lines" $((2 * SAYS)) "transcript lines under valgrind"
xdotool key alt+Cyrillic_es Cyrillic_es
wait_window "Как работает Тарабон?" 60 >/dev/null || fail "Help did not open"
xdotool key alt+F4
wait_gone "Как работает Тарабон?" 60 || fail "Help did not close"
xdotool key alt+Cyrillic_es Cyrillic_o
wait_window "   О программе" 60 >/dev/null || fail "About did not open"
xdotool key Return
wait_gone "   О программе" 60 || fail "About did not close"
xdotool key alt+Cyrillic_de Cyrillic_ve
for _ in $(seq 1200); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
wait "$APP_PID"; code=$?
APP_PID=
grep -E 'definitely lost|indirectly lost|ERROR SUMMARY' "$report"
if [ "$code" -ne 0 ]; then
  sed -n '/blocks are definitely lost\|blocks are indirectly lost\|Invalid\|uninitialised/,/^==[0-9]*== $/p' "$report" | head -200 >&2
  fail "memcheck: exit code $code"
fi
echo "1 passed, 0 failed"
