#!/usr/bin/env bash
# The Windows build: cross-compiled with MinGW-w64 into BUILD/, its tests run
# under Wine in a fresh prefix (the windows' ones on Xvfb with openbox),
# tarabon-console.exe compared byte for byte with the Linux tarabon-console,
# and tarabon.exe driven as a person would.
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

# The program file's icon: MAINICON, a group of the six sizes, in Russian (1049).
resources=$(x86_64-w64-mingw32-windres -i "$BUILD/ui/tarabon.exe" -O rc 2>&1)
grep -q '^"MAINICON" 14 /\* RT_GROUP_ICON \*/' <<<"$resources" || fail "tarabon.exe has no MAINICON"
[ "$(grep -c 'RT_ICON \*/' <<<"$resources")" = 6 ] || fail "MAINICON does not hold six sizes"
[ "$(grep '^LANGUAGE' <<<"$resources" | sort -u)" = "LANGUAGE 25, 1" ] || fail "the icon resource is not Russian (1049)"

TEMP=$(mktemp -d)
export WINEPREFIX=$TEMP/prefix
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
trap 'wineserver -k 2>/dev/null; rm -rf "$TEMP"' EXIT
. "$SOURCE/tests/windows/wine_fonts.sh"
wine_fonts "$TEMP"
# wineboot goes on in the background; the prefix is ready once its server ends.
wineboot -i >/dev/null 2>&1 || fail "wineboot -i"
wineserver -w

ctest --test-dir "$BUILD" --output-on-failure || fail "the Windows build's tests under Wine"
bash "$SOURCE/tests/windows/console_test.sh" "$LINUX_CONSOLE" "$BUILD/console/tarabon-console.exe" \
  || fail "tarabon-console.exe against tarabon-console"
# The programs so far ran without a display; the Wine session they leave
# behind would serve the next ones without one too.
wineserver -k; wineserver -w
bash "$SOURCE/tests/windows/forms_test.sh" "$BUILD/tests/windows/forms_tests.exe" || fail "the windows' layer"
bash "$SOURCE/tests/windows/person_test.sh" "$BUILD/ui/tarabon.exe" || fail "a person's use of tarabon.exe"

# The ZIP: the two programs beside the licence and the read-me, nothing else.
(cd "$BUILD" && cpack -G ZIP >"$BUILD.log" 2>&1) || { cat "$BUILD.log" >&2; fail "cpack -G ZIP"; }
listing=$(python3 -c 'import sys, zipfile; print("\n".join(sorted(n.split("/", 1)[1] for n in zipfile.ZipFile(sys.argv[1]).namelist())))' \
  "$BUILD"/tarabon-*-windows-x86_64.zip)
check() { [ "$1" = "$2" ] || fail "$3: expected [$2], got [$1]"; }
check "$listing" $'LICENSE.txt\nREADME.txt\ntarabon-console.exe\ntarabon.exe' "the ZIP's files"
echo "1 passed, 0 failed"
