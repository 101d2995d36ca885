#!/usr/bin/env bash
# tarabon-console on a terminal (tmux): it greets once, prompts for each
# line, answers, and ends at Ctrl+D with exit code 0.
# Usage: tty_test.sh TARABON_CONSOLE
set -uo pipefail
CONSOLE=$1
socket=$(mktemp -u)
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -f "$socket" "$socket.rc"' EXIT
fail() {
  echo "FAIL: $*" >&2
  tmux -S "$socket" capture-pane -p -t t 2>/dev/null | sed 's/^/  screen: /' >&2
  exit 1
}
screen() { tmux -S "$socket" capture-pane -p -t t; }
wait_screen() {
  for _ in $(seq 100); do screen | grep -qF -- "$1" && return 0; sleep 0.05; done
  fail "the screen never showed: $1"
}

tmux -S "$socket" new-session -d -s t -x 120 -y 20 "'$CONSOLE'; echo \$? > '$socket.rc'; sleep 30"
wait_screen "Ctrl+D"
# capture-pane drops trailing blanks: the prompt "> " shows as ">".
for _ in $(seq 100); do screen | grep -qx '>' && break; sleep 0.05; done
screen | grep -qx '>' || fail "no prompt"
tmux -S "$socket" send-keys -t t "Привет" Enter
wait_screen "Тарабон: Очень приятно Вас видеть."
tmux -S "$socket" send-keys -t t C-d
for _ in $(seq 100); do [ -s "$socket.rc" ] && break; sleep 0.05; done
[ "$(cat "$socket.rc" 2>/dev/null)" = 0 ] || fail "exit code after Ctrl+D: $(cat "$socket.rc" 2>/dev/null)"
[ "$(screen | grep -c 'Тарабон слушает')" = 1 ] || fail "the greeting is not shown exactly once"
echo "1 passed, 0 failed"
