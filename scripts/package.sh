#!/usr/bin/env bash
# Builds the Debian package into dist/, where it stays: the programs without
# the tests, in build-package/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh package
cmake --preset package >/dev/null
cmake --build --preset package --parallel
(cd build-package && cpack -G DEB -B "$PWD/../dist" >/dev/null)
rm -rf dist/_CPack_Packages
ls "$PWD"/dist/*.deb
