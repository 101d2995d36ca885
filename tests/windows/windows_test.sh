#!/usr/bin/env bash
# The Windows build: cross-compiled with MinGW-w64 into BUILD/, its tests run
# under Wine in a fresh prefix, and tarabon-console.exe compared byte for
# byte with the Linux tarabon-console.
# Usage: windows_test.sh SOURCE_DIR BUILD_DIR LINUX_CONSOLE
set -uo pipefail
SOURCE=$1
BUILD=$2
LINUX_CONSOLE=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake -S "$SOURCE" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$SOURCE/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARABON_WERROR=ON >"$BUILD.log" 2>&1 \
  || { cat "$BUILD.log" >&2; fail "configuring the Windows build"; }
cmake --build "$BUILD" --parallel >"$BUILD.log" 2>&1 || { tail -n 40 "$BUILD.log" >&2; fail "the Windows build"; }

export WINEPREFIX; WINEPREFIX=$(mktemp -d)
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
trap 'wineserver -k 2>/dev/null; rm -rf "$WINEPREFIX"' EXIT
wineboot -i >/dev/null 2>&1 || fail "wineboot -i"

ctest --test-dir "$BUILD" --output-on-failure || fail "the Windows build's tests under Wine"
bash "$SOURCE/tests/windows/console_test.sh" "$LINUX_CONSOLE" "$BUILD/console/tarabon-console.exe" \
  || fail "tarabon-console.exe against tarabon-console"
echo "1 passed, 0 failed"
