#!/usr/bin/env bash
# Builds the two programs into build-run/ (no tests, no benchmarks, so
# nothing beyond the build packages is needed) and starts the window
# program on the person's display; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build
cmake --preset run >/dev/null
cmake --build --preset run --parallel
exec build-run/ui/tarabon "$@"
