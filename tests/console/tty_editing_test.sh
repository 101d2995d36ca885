#!/usr/bin/env bash
# Line editing in tarabon-console on a terminal (tmux): a Cyrillic word
# mended in the middle, an earlier line recalled with Up, Backspace, Delete,
# Home/End and Ctrl+A/E/K/U/W over Cyrillic, Ctrl+D to end, and nothing
# written under $HOME.
# Usage: tty_editing_test.sh TARABON_CONSOLE
set -uo pipefail
CONSOLE=$1
. "$(dirname "$0")/tmux.sh"
home=$(mktemp -d)
cleanup+=("$home")
wait_count() {  # text, how many times it must stand on the screen
  for _ in $(seq 100); do [ "$(screen | grep -cxF -- "$1")" -ge "$2" ] && return 0; sleep 0.05; done
  fail "the screen never showed $2 times: $1"
}

tmux -u -S "$socket" new-session -d -s t -x 120 -y 20 \
  "env HOME='$home' LC_ALL=C.UTF-8 '$CONSOLE'; echo \$? > '$socket.rc'; sleep 30"
for _ in $(seq 100); do screen | grep -q 'Ctrl+D' && break; sleep 0.05; done
# "Пивет", back four letters, "р": Привет.
keys -l "Пивет"
keys Left Left Left Left
keys -l "р"
keys Enter
wait_count "Человек: Привет" 1
wait_count "Тарабон: Очень приятно Вас видеть." 1
# Up brings the mended line back.
keys Up Enter
wait_count "Человек: Привет" 2
wait_count "Тарабон: Очень приятно Вас видеть." 2
# Backspace takes a whole Cyrillic letter; Ctrl+A goes home, Ctrl+K cuts.
keys -l "Спасибоо"
keys BSpace Enter
wait_count "Тарабон: На здоровье!" 1
keys -l "мусор"
keys C-a C-k
keys -l "Как дела?"
keys Enter
wait_count "Человек: Как дела?" 1
# Ctrl+W takes the word before the cursor, Ctrl+U all before it.
keys -l "Привет мусор"
keys C-w Enter
wait_count "Человек: Привет" 3
keys -l "мусор"
keys C-u
keys -l "Спасибо"
keys Enter
wait_count "Человек: Спасибо" 2
# Home and Delete take a letter at the start; Ctrl+E and End go to the end.
keys -l "жривет"
keys Home Delete
keys -l "П"
keys C-e
keys -l "!"
keys Home End Enter
wait_count "Человек: Привет!" 1
keys C-d
expect_exit 0
[ -z "$(find "$home" -mindepth 1 -print -quit)" ] || fail "files written under HOME: $(find "$home" -mindepth 1)"
echo "1 passed, 0 failed"
