#!/usr/bin/env bash
# Builds the program into build/ and starts it; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARABON_BUILD_TESTS=OFF -DTARABON_BUILD_BENCH=OFF >/dev/null
cmake --build build --parallel --target tarabon-console
exec build/console/tarabon-console "$@"
