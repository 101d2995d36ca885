#!/usr/bin/env bash
# Builds the program into build/ and starts it on the person's display;
# arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel --target tarabon tarabon-console
exec build/ui/tarabon "$@"
