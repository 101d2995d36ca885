#!/usr/bin/env bash
# Every row of keys.table on a terminal (tmux): the row's bytes sent raw,
# under the row's TERM, then Enter; the person's line must be said as the
# row has it. One session for each TERM.
# Usage: tty_key_table_test.sh TARABON_CONSOLE
set -uo pipefail
CONSOLE=$1
here=$(dirname "$0")
. "$here/tmux.sh"
trim() { sed 's/^[[:space:]]*//; s/[[:space:]]*$//' <<<"$1"; }
# The line as the screen shows it: a Tab as the blanks to its stop.
shown() { python3 -c 'import sys; print(sys.argv[1].expandtabs())' "$(printf '%b' "$1")"; }
count() { screen | grep -cxF -- "$1"; }

rows=$(grep -v '^#' "$here/keys.table" | grep -v '^[[:space:]]*$')
current=
while IFS='|' read -r terminal term typed said; do
  term=$(trim "$term") typed=$(trim "$typed") said=$(trim "$said")
  if [ "$term" != "$current" ]; then
    end_server
    tmux -u -S "$socket" new-session -d -s t -x 120 -y 60 \
      "env TERM=$term LC_ALL=C.UTF-8 '$CONSOLE'; sleep 30"
    for _ in $(seq 100); do screen | grep -q 'Ctrl+D' && break; sleep 0.05; done
    current=$term
  fi
  keys C-l
  expected=$(shown "Человек: $said")
  before=$(count "$expected")
  tmux -S "$socket" send-keys -t t -H $(printf '%b' "$typed" | od -An -tx1) 0d
  for _ in $(seq 100); do [ "$(count "$expected")" -gt "$before" ] && break; sleep 0.05; done
  [ "$(count "$expected")" -gt "$before" ] || fail "$(trim "$terminal") (TERM=$term): '$typed' did not say: $said"
done <<<"$rows"
echo "1 passed, 0 failed"
