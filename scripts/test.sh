#!/usr/bin/env bash
# Builds everything and runs every test: the suite on the plain build (the
# soak and memcheck included), the suite again with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzz targets for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test
jobs=$(nproc)
# Qt wants a private runtime folder; CI has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

echo "== build and test (build/)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARABON_WERROR=ON
cmake --build build --parallel
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 1800

echo "== with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARABON_WERROR=ON \
  -DTARABON_SANITIZE=ON -DTARABON_BUILD_BENCH=OFF
cmake --build build-asan --parallel
# The soak is the plain build's: under the sanitizers it would take an hour.
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan --output-on-failure --parallel "$jobs" \
  --timeout 1800 --exclude-regex '^soak\.'

echo "== fuzzing (build-fuzz/)"
scripts/fuzz.sh 30
