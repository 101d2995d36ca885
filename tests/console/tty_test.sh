#!/usr/bin/env bash
# tarabon-console on a terminal (tmux): it greets once, prompts for each
# line, answers, and ends at Ctrl+D with exit code 0.
# Usage: tty_test.sh TARABON_CONSOLE
set -uo pipefail
CONSOLE=$1
. "$(dirname "$0")/tmux.sh"
wait_screen() {
  for _ in $(seq 100); do screen | grep -qF -- "$1" && return 0; sleep 0.05; done
  fail "the screen never showed: $1"
}

tmux -S "$socket" new-session -d -s t -x 120 -y 20 "'$CONSOLE'; echo \$? > '$socket.rc'; sleep 30"
wait_screen "Ctrl+D"
# capture-pane drops trailing blanks: the prompt "> " shows as ">".
for _ in $(seq 100); do screen | grep -qx '>' && break; sleep 0.05; done
screen | grep -qx '>' || fail "no prompt"
keys "Привет" Enter
wait_screen "Тарабон: Очень приятно Вас видеть."
keys C-d
expect_exit 0
[ "$(screen | grep -c 'Тарабон слушает')" = 1 ] || fail "the greeting is not shown exactly once"
echo "1 passed, 0 failed"
