#!/usr/bin/env bash
# Builds the Debian package and checks it: the files it holds and nothing
# from the build tree, its dependencies, the ecosystem's validators, and the
# programs as installed from it.
# Usage: package_test.sh BUILD_DIR VERSION
set -uo pipefail
BUILD=$1
VERSION=$2
. "$(dirname "$0")/../xvfb/lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$BUILD" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/out/tarabon_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package was made"
check_eq "$(basename "$deb")" "tarabon_${VERSION}_$(dpkg --print-architecture).deb" "the package's file name"

icons=()
for size in 16 24 32 48 64 128 256; do icons+=("./usr/share/icons/hicolor/${size}x${size}/apps/org.example.tarabon.png"); done
expected=(
  ./usr/bin/tarabon
  ./usr/bin/tarabon-console
  ./usr/share/applications/org.example.tarabon.desktop
  ./usr/share/doc/tarabon/changelog.gz
  ./usr/share/doc/tarabon/copyright
  "${icons[@]}"
  ./usr/share/icons/hicolor/scalable/apps/org.example.tarabon.svg
  ./usr/share/lintian/overrides/tarabon
  ./usr/share/man/man1/tarabon-console.1.gz
  ./usr/share/man/man1/tarabon.1.gz
  ./usr/share/metainfo/org.example.tarabon.metainfo.xml
)
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
check_eq "$files" "$(printf '%s\n' "${expected[@]}" | sort)" "the files in the package"

check_eq "$(dpkg-deb -f "$deb" Version)" "$VERSION" "the package's version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6 libedit2 fonts-liberation2 qt6-translations-l10n; do
  echo "$depends" | grep -q "$library" || fail "Depends lacks $library: $depends"
done

dpkg-deb -x "$deb" "$work/root"
root=$work/root

# --- Icons: each size exact; the whole multiples of 32 are the 32-pixel
# figure with each pixel a square block; the SVG draws the same pixels.
for size in 16 24 32 48 64 128 256; do
  check_eq "$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${size}x${size}/apps/org.example.tarabon.png")" \
    "${size}x${size}" "the ${size}-pixel icon's size"
done
icon() { echo "$root/usr/share/icons/hicolor/$1x$1/apps/org.example.tarabon.png"; }
for size in 64 128 256; do
  convert "$(icon 32)" -filter point -resize "${size}x${size}" "$work/blocks.png"
  check_eq "$(compare -metric AE "$work/blocks.png" "$(icon "$size")" null: 2>&1)" 0 \
    "the ${size}-pixel icon against the 32-pixel figure in blocks"
done
rsvg-convert -w 256 -h 256 "$root/usr/share/icons/hicolor/scalable/apps/org.example.tarabon.svg" -o "$work/svg256.png" \
  || fail "rsvg-convert"
# Compared where both are opaque: the SVG's edges may be antialiased.
differing=$(convert "$work/svg256.png" "$(icon 256)" -alpha on \
  -fx '(u.a > 0.99 && v.a > 0.99 && (abs(u.r-v.r) + abs(u.g-v.g) + abs(u.b-v.b)) > 0.02) ? 1 : 0' \
  -alpha off -format '%[fx:mean*w*h]' info:)
check_eq "${differing%.*}" 0 "pixels of the SVG at 256 that differ from the 256-pixel icon"
opaque_svg=$(convert "$work/svg256.png" -alpha extract -threshold 50% -format '%[fx:mean*w*h]' info:)
opaque_png=$(convert "$(icon 256)" -alpha extract -threshold 50% -format '%[fx:mean*w*h]' info:)
check_eq "${opaque_svg%.*}" "${opaque_png%.*}" "opaque pixels of the SVG at 256 and of the 256-pixel icon"

# --- Desktop entry and AppStream listing.
entry=$root/usr/share/applications/org.example.tarabon.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate"
value() { sed -n "s/^$1=//p" "$entry"; }
check_eq "$(value StartupNotify)" true "StartupNotify"
check_eq "$(value Icon)" org.example.tarabon "the entry's icon"
check_eq "$(value Keywords)" "chat;talk;conversation;Russian;chatbot;" "Keywords"
check_eq "$(value 'Keywords\[ru\]')" "собеседник;разговор;беседа;чат;болтовня;chat;talk;conversation;Russian;chatbot;" \
  "Keywords[ru]"
# Under a Russian locale the Russian list replaces the English one: a
# launcher finds the program by every English word there too.
for word in $(value Keywords | tr ';' ' '); do
  value 'Keywords\[ru\]' | tr ';' '\n' | grep -qx "$word" || fail "Keywords[ru] lacks \"$word\""
done
metainfo=$root/usr/share/metainfo/org.example.tarabon.metainfo.xml
appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream.log" 2>&1 \
  || { cat "$work/appstream.log" >&2; fail "appstreamcli validate --pedantic"; }
grep -qE '^[EWIP]:' "$work/appstream.log" && { cat "$work/appstream.log" >&2; fail "appstreamcli has remarks"; }
grep -q '<launchable type="desktop-id">org.example.tarabon.desktop</launchable>' "$metainfo" || fail "launchable"
check_eq "$(grep -c '<screenshot[ >]' "$metainfo")" 3 "screenshots in the metainfo"
grep -q '<screenshot type="default">' "$metainfo" || fail "no default screenshot"
for shot in main help about; do
  grep -q "https://example.org/tarabon/screenshots/$shot.png" "$metainfo" || fail "no screenshot $shot"
  [ -f "$(dirname "$0")/../../docs/$shot.png" ] || fail "docs/$shot.png is missing"
done
grep -q "<release version=\"$VERSION\" date=\"" "$metainfo" || fail "metainfo lacks the release $VERSION"
sed -n '/<release /,/<\/release>/p' "$metainfo" | grep -q '<description>' || fail "the release has no description"
grep -q '<url type="bugtracker">' "$metainfo" || fail "no bug tracker address"

# --- Hardening, and lintian with no tags at all.
for program in tarabon tarabon-console; do
  report=$(hardening-check "$root/usr/bin/$program")
  for item in "Position Independent Executable" "Stack protected" "Read-only relocations" "Immediate binding"; do
    echo "$report" | grep -q "^ $item: yes" || fail "$program: $item: $(echo "$report" | grep "$item")"
  done
  # Every function carries its landing pad; the marker for the whole file
  # needs start files with it, which Debian 12's C library lacks.
  [ "$(objdump -d "$root/usr/bin/$program" | grep -c endbr64)" -gt 0 ] || fail "$program is built without -fcf-protection"
done
report=$(hardening-check "$root/usr/bin/tarabon")
echo "$report" | grep -q "^ Fortify Source functions: yes" || fail "tarabon is not fortified"
lintian --pedantic -I --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
grep -v 'running with root privileges' "$work/lintian.log" | grep . && fail "lintian has tags"

check_eq "$("$work/root/usr/bin/tarabon-console" --version)" "tarabon-console $VERSION" "the installed console's version"
check_eq "$(printf 'Привет\n' | "$work/root/usr/bin/tarabon-console" | tail -n 1)" "Тарабон: Очень приятно Вас видеть." \
  "the installed console's answer"

start_display
"$work/root/usr/bin/tarabon" >/dev/null 2>>"$XDG_RUNTIME_DIR/app.log" &
APP_PID=$!
wait_window "Тарабон. Программа-собеседник" >/dev/null || fail "the installed program showed no window"
sleep 0.3
xdotool key alt+F4
wait_exit
check_eq "$EXIT_CODE" 0 "the installed program's exit code"
echo "1 passed, 0 failed"
