#!/usr/bin/env bash
# Home, End, Delete and Ctrl+Left/Right in tarabon-console on a terminal
# (tmux), by every sequence terminals send for them, under TERM=xterm-256color
# and TERM=screen: the program binds them itself, whatever the terminal
# database says.
# Usage: tty_keys_test.sh TARABON_CONSOLE
set -uo pipefail
CONSOLE=$1
. "$(dirname "$0")/tmux.sh"
wait_count() {  # text, how many times it must stand on the screen
  for _ in $(seq 100); do [ "$(screen | grep -cxF -- "$1")" -ge "$2" ] && return 0; sleep 0.05; done
  fail "the screen never showed $2 times: $1"
}
send() { keys -l "$1"; }

for term in xterm-256color screen; do
  end_server
  rm -f "$socket.rc"
  tmux -u -S "$socket" new-session -d -s t -x 120 -y 50 \
    "env TERM=$term LC_ALL=C.UTF-8 '$CONSOLE'; echo \$? > '$socket.rc'; sleep 30"
  for _ in $(seq 100); do screen | grep -q 'Ctrl+D' && break; sleep 0.05; done
  said=0
  # Home by each sequence: the missing first letter goes to the front;
  # End by each: "!" goes to the end.
  for home in $'\e[1~' $'\e[7~' $'\e[H' $'\eOH'; do
    for end in $'\e[4~' $'\e[8~' $'\e[F' $'\eOF'; do
      send "ривет"
      send "$home"
      send "П"
      send "$end"
      send "!"
      keys Enter
      said=$((said + 1))
      wait_count "Человек: Привет!" "$said"
    done
  done
  # Delete takes the letter under the cursor.
  send "жПривет"
  send $'\e[1~'
  send $'\e[3~'
  keys Enter
  wait_count "Человек: Привет" 1
  # Ctrl+Left goes back a word, Ctrl+Right forward, by xterm's and rxvt's keys.
  for left in $'\e[1;5D' $'\eOd' $'\e[5D'; do
    send "Привет мир"
    send "$left"
    send "дорогой "
    keys Enter
  done
  wait_count "Человек: Привет дорогой мир" 3
  for right in $'\e[1;5C' $'\eOc' $'\e[5C'; do
    send "Привет мир"
    send $'\e[1~'
    send "$right"
    send ","
    keys Enter
  done
  wait_count "Человек: Привет, мир" 3
  keys C-d
  expect_exit 0
  screen | grep -q '~' && fail "under TERM=$term a key left a ~ in the line"
done
echo "1 passed, 0 failed"
