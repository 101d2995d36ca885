#!/usr/bin/env bash
# One Windows build (x86_64 or i686): cross-compiled with MinGW-w64 into
# BUILD/, its tests run under Wine in a fresh prefix (the windows' ones on
# Xvfb with openbox), tarabon-console.exe compared byte for byte with the
# Linux tarabon-console and run at a console, tarabon.exe driven as a person
# would, and the ZIP and the installer as a person gets them.
# Usage: windows_test.sh SOURCE_DIR BUILD_DIR LINUX_CONSOLE x86_64|i686
set -uo pipefail
SOURCE=$1
BUILD=$2
LINUX_CONSOLE=$3
PROCESSOR=$4
fail() { echo "FAIL: $*" >&2; exit 1; }
case $PROCESSOR in
  x86_64) toolchain=mingw-w64.cmake target=x86_64-w64-mingw32 machine="PE32+ executable" ;;
  i686) toolchain=mingw-w64-i686.cmake target=i686-w64-mingw32 machine="PE32 executable" ;;
  *) fail "unknown processor $PROCESSOR" ;;
esac

mkdir -p "$BUILD"
log=$BUILD/windows_test.log
cmake -S "$SOURCE" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$SOURCE/cmake/$toolchain" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARABON_WERROR=ON >"$log" 2>&1 \
  || { cat "$log" >&2; fail "configuring the Windows build"; }
cmake --build "$BUILD" --parallel >"$log" 2>&1 || { tail -n 40 "$log" >&2; fail "the Windows build"; }
for program in ui/tarabon.exe console/tarabon-console.exe; do
  [[ $(file -b "$BUILD/$program") == "$machine"* ]] || fail "$program is not a $machine: $(file -b "$BUILD/$program")"
done

# The program file's icon: MAINICON, a group of the six sizes, in Russian
# (1049); and each program's manifest.
resources() { "$target-windres" -i "$BUILD/$1" -O rc 2>&1; }
icon=$(resources ui/tarabon.exe | sed -n '/^LANGUAGE 25, 1$/,/^LANGUAGE/p')
grep -q '^"MAINICON" 14 /\* RT_GROUP_ICON \*/' <<<"$icon" || fail "tarabon.exe has no Russian MAINICON"
[ "$(grep -c 'RT_ICON \*/' <<<"$icon")" = 6 ] || fail "MAINICON does not hold six sizes"
# The manifest as Windows reads it, from the program's resource section.
manifest() {
  "$target-objcopy" --dump-section .rsrc="$BUILD/rsrc.bin" "$BUILD/$1" "$BUILD/rsrc.exe" 2>/dev/null
  python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); b = d.find(b"<?xml"); e = d.find(b"</assembly>", b)
sys.stdout.write(d[b:e + 11].decode() if b >= 0 and e >= 0 else "")' "$BUILD/rsrc.bin"
}
declares() { grep -q -- "$2" <<<"$(manifest "$1")" || fail "$1's manifest lacks $2"; }
for program in ui/tarabon.exe console/tarabon-console.exe; do
  declares $program 'level="asInvoker"'
  declares $program '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'  # 10 and 11
  declares $program "processorArchitecture=\"$( [ "$PROCESSOR" = x86_64 ] && echo amd64 || echo x86)\""
  manifest $program | grep -q 'Microsoft.Windows.Common-Controls' && fail "$program asks for the common controls 6"
done
declares ui/tarabon.exe '<dpiAwareness[^>]*>PerMonitorV2'
manifest console/tarabon-console.exe | grep -q dpiAware && fail "the console program declares DPI awareness"

TEMP=$(mktemp -d)
unset DISPLAY WAYLAND_DISPLAY
# A Russian system: the console program reads a line that is not UTF-8 in
# its ANSI code page, 1251, which the comparison with the Linux program takes.
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
trap 'wineserver -k 2>/dev/null; rm -rf "$TEMP"' EXIT
. "$SOURCE/tests/windows/wine_prefix.sh"
wine_prefix "$TEMP" || fail "making a Wine prefix"

ctest --test-dir "$BUILD" --output-on-failure || fail "the Windows build's tests under Wine"
bash "$SOURCE/tests/windows/console_test.sh" "$LINUX_CONSOLE" "$BUILD/console/tarabon-console.exe" \
  || fail "tarabon-console.exe against tarabon-console"
bash "$SOURCE/tests/windows/console_session_test.sh" "$BUILD/console/tarabon-console.exe" \
  || fail "tarabon-console.exe at a console"
# The programs so far ran without a display; the Wine session they leave
# behind would serve the next ones without one too.
wineserver -k; wineserver -w
bash "$SOURCE/tests/windows/forms_test.sh" "$BUILD/tests/windows/forms_tests.exe" || fail "the windows' layer"
bash "$SOURCE/tests/windows/dpi_test.sh" "$BUILD/ui/tarabon.exe" "$BUILD/tests/windows/forms_tests.exe" \
  "$BUILD/tarabon-at-144-dpi.png" || fail "tarabon.exe at 144 pixels per inch"

# The ZIP: the two programs beside the licence and the read-me, nothing else.
(cd "$BUILD" && cpack -G ZIP >"$log" 2>&1) || { cat "$log" >&2; fail "cpack -G ZIP"; }
zip=$(ls "$BUILD"/tarabon-*-windows-"$PROCESSOR".zip)
listing=$(python3 -c 'import sys, zipfile; print("\n".join(sorted(n.split("/", 1)[1] for n in zipfile.ZipFile(sys.argv[1]).namelist())))' \
  "$zip")
check() { [ "$1" = "$2" ] || fail "$3: expected [$2], got [$1]"; }
check "$listing" $'LICENSE.txt\nREADME.txt\ntarabon-console.exe\ntarabon.exe' "the ZIP's files"
# The licence and the read-me as Notepad on any Windows reads them: a BOM,
# every line ended by CR LF; in the ZIP as the build made them.
for text in LICENSE.txt README.txt; do
  made=$BUILD/windows-text/$text
  [ "$(head -c 3 "$made" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "$text has no BOM"
  [ "$(tail -c 2 "$made" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "$text's last line has no CR LF"
  grep -q $'[^\r]$\|^$' "$made" && fail "$text has a line without CR LF"
  [ "$(grep -c '' "$made")" -gt 10 ] || fail "$text is too short: $(grep -c '' "$made") lines"
  python3 -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1])
sys.stdout.buffer.write(z.read(next(n for n in z.namelist() if n.endswith("/" + sys.argv[2]))))' "$zip" "$text" |
    cmp -s - "$made" || fail "the ZIP's $text is not the build's"
done

# The installer: built as a person would build it, and beside it a rebuild
# of the same version and a later version, for the upgrades.
cmake --build "$BUILD" --target msi >"$log" 2>&1 || { cat "$log" >&2; fail "the msi target"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
msi=$BUILD/tarabon-$version-windows-$PROCESSOR.msi
make_msi() {
  bash "$SOURCE/data/windows/make-msi.sh" "$1" "$2" "$PROCESSOR" "$target-strip" "$BUILD/ui/tarabon.exe" \
    "$BUILD/console/tarabon-console.exe" "$BUILD/ui/tarabon.ico" "$BUILD/windows-text/LICENSE.txt" \
    "$BUILD/windows-text/README.txt" >"$log" 2>&1 || { cat "$log" >&2; fail "make-msi.sh $2"; }
}
make_msi "$TEMP/rebuild.msi" "$version"
make_msi "$TEMP/later.msi" 99.0.0
bash "$SOURCE/tests/windows/msi_test.sh" "$msi" "$TEMP/rebuild.msi" "$TEMP/later.msi" "$version" 99.0.0 \
  "$BUILD/ui/tarabon.ico" || fail "the installer"

# The sizes a person downloads, for the README.
for f in ui/tarabon.exe console/tarabon-console.exe; do
  echo "$PROCESSOR $(basename "$f") stripped: $("$target-strip" -o "$TEMP/s.exe" "$BUILD/$f" && stat -c %s "$TEMP/s.exe") bytes"
done
echo "$PROCESSOR $(basename "$zip"): $(stat -c %s "$zip") bytes; $(basename "$msi"): $(stat -c %s "$msi") bytes"
echo "1 passed, 0 failed"
