#!/usr/bin/env bash
# Line editing in tarabon-console on a terminal (tmux): a Cyrillic word
# mended in the middle, an earlier line recalled with Up, Ctrl+D to end, and
# nothing written under $HOME.
# Usage: tty_editing_test.sh TARABON_CONSOLE
set -uo pipefail
CONSOLE=$1
socket=$(mktemp -u)
home=$(mktemp -d)
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$socket" "$socket.rc" "$home"' EXIT
fail() {
  echo "FAIL: $*" >&2
  tmux -S "$socket" capture-pane -p -t t 2>/dev/null | sed 's/^/  screen: /' >&2
  exit 1
}
screen() { tmux -S "$socket" capture-pane -p -t t; }
wait_count() {  # text, how many times it must stand on the screen
  for _ in $(seq 100); do [ "$(screen | grep -cxF -- "$1")" -ge "$2" ] && return 0; sleep 0.05; done
  fail "the screen never showed $2 times: $1"
}

tmux -u -S "$socket" new-session -d -s t -x 120 -y 20 \
  "env HOME='$home' LC_ALL=C.UTF-8 '$CONSOLE'; echo \$? > '$socket.rc'; sleep 30"
for _ in $(seq 100); do screen | grep -q 'Ctrl+D' && break; sleep 0.05; done
# "Пивет", back four letters, "р": Привет.
tmux -S "$socket" send-keys -t t -l "Пивет"
tmux -S "$socket" send-keys -t t Left Left Left Left
tmux -S "$socket" send-keys -t t -l "р"
tmux -S "$socket" send-keys -t t Enter
wait_count "Человек: Привет" 1
wait_count "Тарабон: Очень приятно Вас видеть." 1
# Up brings the mended line back.
tmux -S "$socket" send-keys -t t Up Enter
wait_count "Человек: Привет" 2
wait_count "Тарабон: Очень приятно Вас видеть." 2
# Backspace takes a whole Cyrillic letter; Ctrl+A goes home, Ctrl+K cuts.
tmux -S "$socket" send-keys -t t -l "Спасибоо"
tmux -S "$socket" send-keys -t t BSpace Enter
wait_count "Тарабон: На здоровье!" 1
tmux -S "$socket" send-keys -t t -l "мусор"
tmux -S "$socket" send-keys -t t C-a C-k
tmux -S "$socket" send-keys -t t -l "Как дела?"
tmux -S "$socket" send-keys -t t Enter
wait_count "Человек: Как дела?" 1
tmux -S "$socket" send-keys -t t C-d
for _ in $(seq 100); do [ -s "$socket.rc" ] && break; sleep 0.05; done
[ "$(cat "$socket.rc" 2>/dev/null)" = 0 ] || fail "exit code after Ctrl+D: $(cat "$socket.rc" 2>/dev/null)"
[ -z "$(find "$home" -mindepth 1 -print -quit)" ] || fail "files written under HOME: $(find "$home" -mindepth 1)"
echo "1 passed, 0 failed"
