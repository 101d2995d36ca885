#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and fuzzes each for a bounded time
# from the seeds in fuzz/seeds/: in build-fuzz/ without the sanitizers, for
# speed, then every input found is run again in build-fuzz-asan/ under
# AddressSanitizer and UndefinedBehaviorSanitizer. Prints each target's rate.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

configure() {  # DIR SANITIZE
  CC=clang CXX=clang++ cmake -S . -B "$1" -G Ninja -DTARABON_FUZZ=ON -DTARABON_FUZZ_SANITIZE="$2" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$1" --parallel
}
configure build-fuzz OFF
configure build-fuzz-asan ON
rm -f build-fuzz/*-crash-* build-fuzz/*-leak-* build-fuzz/*-timeout-* build-fuzz/*-oom-*
found() { ls build-fuzz/"$1"-crash-* build-fuzz/"$1"-leak-* build-fuzz/"$1"-timeout-* build-fuzz/"$1"-oom-* >/dev/null 2>&1; }
for target in reply console; do
  corpus=$(mktemp -d)
  cp fuzz/seeds/"$target"/* "$corpus"/
  echo "fuzzing $target for ${seconds}s"
  log=$(mktemp)
  build-fuzz/fuzz/"$target"_fuzz -max_total_time="$seconds" -max_len=131072 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/"$target"- "$corpus" >"$log" 2>&1 || true
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|INFO: seed corpus)|ERROR|SUMMARY|Done' "$log" || true
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  time=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  [ -n "$runs" ] && echo "$target: ${time:-?} inputs a second ($runs in ${seconds}s, one worker, no sanitizers)"
  rm -f "$log"
  found "$target" || {
    # Every input of the corpus again, under the sanitizers.
    log=$(mktemp)
    start=$(date +%s.%N)
    build-fuzz-asan/fuzz/"$target"_fuzz -runs=0 -max_len=131072 -artifact_prefix=build-fuzz/"$target"- \
      "$corpus" >"$log" 2>&1 || true
    end=$(date +%s.%N)
    grep -E 'ERROR|SUMMARY' "$log" || true
    count=$(ls "$corpus" | wc -l)
    awk -v n="$count" -v s="$start" -v e="$end" -v t="$target" \
      'BEGIN { printf "%s: the corpus of %d inputs replayed under the sanitizers, %.0f inputs a second\n", t, n, n / (e - s) }'
    grep -q 'ERROR' "$log" && cp "$log" build-fuzz/"$target"-crash-replay.log
    rm -f "$log"
  }
  rm -rf "$corpus"
  if found "$target"; then
    echo "fuzz: $target found a fault; see build-fuzz/$target-*" >&2
    exit 1
  fi
done
echo "fuzz: no fault found"
