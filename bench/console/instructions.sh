#!/usr/bin/env bash
# The instructions tarabon-console and the lean floor take on the corpus of
# 200,000 and of 2,000,000 lines, counted by valgrind's callgrind (start-up
# included), and their ratio: figures that do not drift with the machine.
# Usage: instructions.sh CONSOLE_THROUGHPUT TARABON_CONSOLE LEAN_FLOOR
set -euo pipefail
throughput=$1 console=$2 lean=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count() {  # PROGRAM INPUT
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" --seed 1 <"$2" 2>&1 >/dev/null |
    sed -n 's/.*Collected : *//p'
}
for lines in 200000 2000000; do
  "$throughput" --corpus "$lines" "$work/corpus"
  c=$(count "$console" "$work/corpus")
  l=$(count "$lean" "$work/corpus")
  awk -v n="$lines" -v c="$c" -v l="$l" \
    'BEGIN { printf "%d lines: tarabon-console %.1f M instructions, lean floor %.1f M, ratio %.2f\n", n, c / 1e6, l / 1e6, c / l }'
done
