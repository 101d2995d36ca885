#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and fuzzes them side by side for a
# bounded time, each from the seeds in fuzz/seeds/: in build-fuzz/ without
# the sanitizers, for speed, then every input found is run again in
# build-fuzz-asan/ under AddressSanitizer and UndefinedBehaviorSanitizer.
# Prints each target's rate.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

for preset in fuzz fuzz-asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --parallel
done
rm -f build-fuzz/*-crash-* build-fuzz/*-leak-* build-fuzz/*-timeout-* build-fuzz/*-oom-*
found() { ls build-fuzz/"$1"-crash-* build-fuzz/"$1"-leak-* build-fuzz/"$1"-timeout-* build-fuzz/"$1"-oom-* >/dev/null 2>&1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fuzz_one() {  # TARGET: its whole report on standard output
  local target=$1 corpus=$work/$1 log=$work/$1.fuzz runs time start end count
  mkdir "$corpus"
  cp fuzz/seeds/"$target"/* "$corpus"/
  echo "fuzzing $target for ${seconds}s"
  build-fuzz/fuzz/"$target"_fuzz -max_total_time="$seconds" -max_len=131072 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/"$target"- "$corpus" >"$log" 2>&1 || true
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|INFO: seed corpus)|ERROR|SUMMARY|Done' "$log" || true
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  time=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  [ -n "$runs" ] && echo "$target: ${time:-?} inputs a second ($runs in ${seconds}s, one worker, no sanitizers)"
  found "$target" && return 0
  # Every input of the corpus again, under the sanitizers.
  log=$work/$target.replay
  start=$(date +%s.%N)
  build-fuzz-asan/fuzz/"$target"_fuzz -runs=0 -max_len=131072 -artifact_prefix=build-fuzz/"$target"- \
    "$corpus" >"$log" 2>&1 || true
  end=$(date +%s.%N)
  grep -E 'ERROR|SUMMARY' "$log" || true
  count=$(ls "$corpus" | wc -l)
  awk -v n="$count" -v s="$start" -v e="$end" -v t="$target" \
    'BEGIN { printf "%s: the corpus of %d inputs replayed under the sanitizers, %.0f inputs a second\n", t, n, n / (e - s) }'
  grep -q 'ERROR' "$log" && cp "$log" build-fuzz/"$target"-crash-replay.log
  return 0
}

targets=(reply console)
for target in "${targets[@]}"; do fuzz_one "$target" >"$work/$target.report" 2>&1 & done
wait
status=0
for target in "${targets[@]}"; do
  cat "$work/$target.report"
  if found "$target"; then
    echo "fuzz: $target found a fault; see build-fuzz/$target-*" >&2
    status=1
  fi
done
[ $status = 0 ] && echo "fuzz: no fault found"
exit $status
