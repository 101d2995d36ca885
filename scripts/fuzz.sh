#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for
# a bounded time, starting from the seeds in fuzz/seeds/.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTARABON_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --parallel
rm -f build-fuzz/*-crash-* build-fuzz/*-leak-* build-fuzz/*-timeout-* build-fuzz/*-oom-*
for target in reply console; do
  corpus=$(mktemp -d)
  cp fuzz/seeds/"$target"/* "$corpus"/
  echo "fuzzing $target for ${seconds}s"
  build-fuzz/fuzz/"$target"_fuzz -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/"$target"- "$corpus" 2>&1 | grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|INFO: seed corpus)|ERROR|SUMMARY|Done' || true
  rm -rf "$corpus"
  if ls build-fuzz/"$target"-crash-* build-fuzz/"$target"-leak-* build-fuzz/"$target"-timeout-* build-fuzz/"$target"-oom-* >/dev/null 2>&1; then
    echo "fuzz: $target found a fault; see build-fuzz/$target-*" >&2
    exit 1
  fi
done
echo "fuzz: no fault found"
