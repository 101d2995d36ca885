#!/usr/bin/env bash
# tarabon-console.exe at a console of Wine's, in cmd at the code page a
# Russian system gives it (866): it greets, naming the end of input, answers
# Russian typed at the console, and leaves the console's code page as it
# found it, also after --version; a pipe from cmd carries the code page's
# bytes, so at 65001 cmd's echo is answered as typed. WINEPREFIX is the
# caller's, made ready.
# Usage: console_session_test.sh TARABON_CONSOLE_EXE
set -uo pipefail
EXE=$(winepath -w "$1")
. "$(dirname "$0")/../console/tmux.sh"
export WINEDEBUG=-all
wait_screen() {
  for _ in $(seq 200); do screen | grep -qF -- "$1" && return 0; sleep 0.05; done
  fail "the screen never showed: $1"
}
# Waits until the screen has N lines that are TEXT exactly.
wait_lines() {
  local text=$1 count=$2 what=$3
  for _ in $(seq 200); do [ "$(screen | grep -cxF -- "$text")" = "$count" ] && return 0; sleep 0.05; done
  fail "$what: [$text] $(screen | grep -cxF -- "$text") times on the screen, not $count"
}

tmux -S "$socket" new-session -d -s t -x 80 -y 50 -c /tmp \
  "env LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 wine cmd; sleep 30"
wait_screen 'Z:\tmp>'
keys "chcp" Enter
wait_lines "Активная кодовая страница: 866" 1 "the code page before"

# A run that ends by itself.
keys "$EXE --version & chcp" Enter
wait_screen "tarabon-console 1."
wait_lines "Активная кодовая страница: 866" 2 "the code page after --version"

# cmd writes a pipe in the console's code page: at 65001 its echo is UTF-8.
keys "chcp 65001" Enter
wait_lines "Активная кодовая страница: 65001" 1 "chcp 65001"
keys "echo Привет| $EXE --seed 1" Enter
wait_lines "Тарабон: Очень приятно Вас видеть." 1 "the answer to cmd's echo at 65001"
wait_lines "Человек: Привет" 1 "cmd's echo as the program read it"
keys "chcp 866" Enter
wait_lines "Активная кодовая страница: 866" 3 "chcp 866"

# A conversation typed at the console.
keys "$EXE --seed 1 & chcp" Enter
wait_screen "Тарабон слушает."
screen | grep -qx 'Пишите по строке и нажимайте Enter; Ctrl+Z и Enter заканчивают разговор.' \
  || fail "the greeting does not name the console's end of input on a line of its own"
keys "Привет!" Enter
wait_lines "Тарабон: Очень приятно Вас видеть." 2 "the answer to a typed line"
wait_lines "Человек: Привет!" 1 "the typed line as the program read it"
keys "Как дела?" Enter
wait_lines "Тарабон: У меня все хорошо, а у Вас?" 1 "the answer to a typed question"
# Wine's console hands over neither Ctrl+Z nor Ctrl+C to the program alone:
# it is ended by its process id (that of this prefix's program with this
# command line), and cmd goes on to its chcp. (Wine's console keeps no
# track of its cursor after that, so this comes last.)
for proc in /proc/[0-9]*; do
  [ "$({ tr '\0' ' ' <"$proc/cmdline"; } 2>/dev/null | sed 's/ *$//')" = "$EXE --seed 1" ] || continue
  grep -qzx "WINEPREFIX=$WINEPREFIX" "$proc/environ" 2>/dev/null && kill -9 "${proc#/proc/}"
done
wait_lines "Активная кодовая страница: 866" 4 "the code page after the conversation"

echo "1 passed, 0 failed"
