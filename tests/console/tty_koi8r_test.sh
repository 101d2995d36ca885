#!/usr/bin/env bash
# tarabon-console on a terminal whose locale is ru_RU.KOI8-R, through luit
# (which turns the UTF-8 terminal into a KOI8-R one): typed Cyrillic is read,
# edited and answered, the greeting and the answers read right.
# Usage: tty_koi8r_test.sh TARABON_CONSOLE
set -uo pipefail
CONSOLE=$1
. "$(dirname "$0")/tmux.sh"
locales=$(mktemp -d)
cleanup+=("$locales")
wait_screen() {
  for _ in $(seq 100); do screen | grep -qxF -- "$1" && return 0; sleep 0.05; done
  fail "the screen never showed the line: $1"
}

localedef -i ru_RU -f KOI8-R "$locales/ru_RU.KOI8-R" 2>/dev/null
[ -d "$locales/ru_RU.KOI8-R" ] || fail "localedef made no ru_RU.KOI8-R"
tmux -u -S "$socket" new-session -d -s t -x 100 -y 20 \
  "env LOCPATH='$locales' LC_ALL=ru_RU.KOI8-R luit -encoding KOI8-R -- '$CONSOLE'; echo \$? > '$socket.rc'; sleep 30"
wait_screen "Тарабон слушает."
wait_screen "Пишите по строке и нажимайте Enter; Ctrl+D заканчивает разговор."
# A letter too many, taken back from the middle of the line.
keys -l "Как деела?"
keys Left Left Left BSpace Enter
wait_screen "Человек: Как дела?"
wait_screen "Тарабон: У меня все хорошо, а у Вас?"
keys -l "спасибо"
keys Enter
wait_screen "Тарабон: На здоровье!"
keys C-d
expect_exit 0
echo "1 passed, 0 failed"
