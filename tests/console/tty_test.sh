#!/usr/bin/env bash
# tarabon-console on an 80-column terminal (tmux): it greets once, every
# line of the greeting whole, prompts for each line, answers, and ends at
# Ctrl+D with exit code 0.
# Usage: tty_test.sh TARABON_CONSOLE
set -uo pipefail
CONSOLE=$1
. "$(dirname "$0")/tmux.sh"
wait_screen() {
  for _ in $(seq 100); do screen | grep -qF -- "$1" && return 0; sleep 0.05; done
  fail "the screen never showed: $1"
}

# 80 columns, a standard terminal's width: the greeting's lines fit it whole.
tmux -S "$socket" new-session -d -s t -x 80 -y 20 "'$CONSOLE'; echo \$? > '$socket.rc'; sleep 30"
wait_screen "Ctrl+D"
screen | grep -qx 'Пишите по строке и нажимайте Enter; Ctrl+D заканчивает разговор.' \
  || fail "the greeting's instruction does not fit on its line"
# capture-pane drops trailing blanks: the prompt "> " shows as ">".
for _ in $(seq 100); do screen | grep -qx '>' && break; sleep 0.05; done
screen | grep -qx '>' || fail "no prompt"
keys "Привет" Enter
wait_screen "Тарабон: Очень приятно Вас видеть."
keys C-d
expect_exit 0
[ "$(screen | grep -c 'Тарабон слушает')" = 1 ] || fail "the greeting is not shown exactly once"
echo "1 passed, 0 failed"
