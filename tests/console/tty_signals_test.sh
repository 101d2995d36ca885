#!/usr/bin/env bash
# tarabon-console on a terminal (tmux), under a wrapping shell that traps
# every signal: a signal sent to the program alone is handled by it and
# reaches no other process (WINCH redraws nothing wrong; TERM and HUP end it
# by that signal, on a fresh row after the half-typed line); a pasted block
# of three lines is said line by line, its marks left out; an unknown TERM
# gets plain editing without a warning.
# Usage: tty_signals_test.sh TARABON_CONSOLE
set -uo pipefail
CONSOLE=$1
. "$(dirname "$0")/tmux.sh"
cleanup+=("$socket.pid")
wait_screen() {
  for _ in $(seq 100); do screen | grep -qxF -- "$1" && return 0; sleep 0.05; done
  fail "the screen never showed the line: $1"
}
# A shell that traps every signal the program might pass on, runs the
# program in its own process group (no job control) and writes its status.
start() {  # TERM value
  end_server
  rm -f "$socket.rc" "$socket.pid"
  tmux -u -S "$socket" new-session -d -s t -x 100 -y 30 "bash -c '
    trap \"echo ЛОВУШКА\" TERM HUP INT QUIT WINCH
    echo \$\$ > \"$socket.pid\"
    env TERM=$1 LC_ALL=C.UTF-8 \"$CONSOLE\"; echo \$? > \"$socket.rc\"; echo ПОСЛЕ
    sleep 30'"
  for _ in $(seq 100); do screen | grep -q 'Ctrl+D' && break; sleep 0.05; done
  for _ in $(seq 100); do
    program=$(pgrep -P "$(cat "$socket.pid" 2>/dev/null)" 2>/dev/null)
    [ -n "$program" ] && break
    sleep 0.05
  done
  [ -n "$program" ] || fail "no program under the wrapping shell"
}

for signal in TERM HUP; do
  start xterm-256color
  keys -l "недописано"
  for _ in $(seq 100); do screen | grep -qx '> недописано' && break; sleep 0.05; done
  kill -WINCH "$program"
  sleep 0.2
  kill -"$signal" "$program"
  expect_exit $((128 + $(kill -l "$signal")))
  wait_screen "ПОСЛЕ"
  screen | grep -qx '> недописано' || fail "$signal: the half-typed line does not stand on its own row"
  screen | grep -q 'ЛОВУШКА' && fail "$signal: the wrapping shell received a signal nobody sent it"
done

# A block of three lines pasted with the terminal's marks around it.
start xterm-256color
printf 'Привет\nКак дела?\nСпасибо\n' | tmux -S "$socket" load-buffer -
tmux -S "$socket" paste-buffer -p -t t
wait_screen "Тарабон: Очень приятно Вас видеть."
wait_screen "Тарабон: У меня все хорошо, а у Вас?"
wait_screen "Тарабон: На здоровье!"
screen | grep -qE '0[01]~' && fail "the paste marks ended up in a line"
screen | grep -qxF "Человек: Привет" || fail "the pasted lines were not said each on its own"
keys C-d
expect_exit 0

# An unknown terminal: no English warning above the greeting, plain editing.
start no-such-terminal
[ "$(screen | grep -m1 -v '^$')" = "Тарабон слушает." ] || fail "something stands above the greeting"
screen | grep -qi 'termcap\|terminal settings' && fail "libedit's warning is shown"
keys -l "Привет"
keys Enter
wait_screen "Тарабон: Очень приятно Вас видеть."
keys C-d
expect_exit 0
echo "1 passed, 0 failed"
