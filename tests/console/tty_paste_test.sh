#!/usr/bin/env bash
# Pastes and plain lines on a terminal (tmux): a bracketed paste keeps its
# Tab in the line and takes CR LF as one line end, as a pipe does; a dumb
# terminal and Emacs's shell buffer (which echoes itself) get no line
# editor, so each line stands once as typed and once as said.
# Usage: tty_paste_test.sh TARABON_CONSOLE
set -uo pipefail
CONSOLE=$1
. "$(dirname "$0")/tmux.sh"
wait_screen() {
  for _ in $(seq 100); do screen | grep -qxF -- "$1" && return 0; sleep 0.05; done
  fail "the screen never showed the line: $1"
}
start() {  # the environment's settings
  end_server
  rm -f "$socket.rc"
  tmux -u -S "$socket" new-session -d -s t -x 100 -y 30 \
    "env LC_ALL=C.UTF-8 $* '$CONSOLE'; echo \$? > '$socket.rc'; sleep 30"
  for _ in $(seq 100); do screen | grep -q 'Ctrl+D' && break; sleep 0.05; done
}
paste() {  # the bytes, as printf's %b reads them, sent as they are (no LF made CR)
  printf '%b' "$1" | tmux -S "$socket" load-buffer -
  tmux -S "$socket" paste-buffer -p -r -t t
}

start TERM=xterm-256color
# The Tab keeps ПРИ and ВЕТ apart: no greeting's keyword in the line.
paste 'При\tвет\n'
wait_screen "$(python3 -c 'print("Человек: При\tвет".expandtabs())')"
screen | grep -qxF "Тарабон: Очень приятно Вас видеть." && fail "the pasted Tab was dropped"
keys C-l
paste 'abc\r\ndef\r\nСпасибо\r\n'
wait_screen "Тарабон: На здоровье!"
screen | grep -qxF "Человек: abc" || fail "the first pasted line was not said"
screen | grep -qxF "Человек: def" || fail "the second pasted line was not said"
[ "$(screen | grep -c '^Человек:')" = 3 ] || fail "CR LF in a paste made a line nobody typed"
keys C-d
expect_exit 0

for caller in TERM=dumb "TERM=xterm-256color INSIDE_EMACS=29.1,comint"; do
  start "$caller"
  keys -l "Спасибо"
  keys Enter
  wait_screen "Тарабон: На здоровье!"
  [ "$(screen | grep -cxF 'Спасибо')" = 1 ] || fail "$caller: the typed line is not shown once as typed"
  screen | grep -q '^> ' && fail "$caller: the line editor's prompt is shown"
  keys C-d
  expect_exit 0
done
echo "1 passed, 0 failed"
