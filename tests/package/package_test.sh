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

expected=(
  ./usr/bin/tarabon
  ./usr/bin/tarabon-console
  ./usr/share/applications/tarabon.desktop
  ./usr/share/doc/tarabon/changelog.gz
  ./usr/share/doc/tarabon/copyright
  ./usr/share/icons/hicolor/32x32/apps/tarabon.png
  ./usr/share/icons/hicolor/64x64/apps/tarabon.png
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
desktop-file-validate "$work/root/usr/share/applications/tarabon.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.example.tarabon.metainfo.xml" \
  >"$work/appstream.log" 2>&1
grep -E '^E:|error' "$work/appstream.log" && fail "appstreamcli validate found errors"
grep -q "$VERSION" "$work/root/usr/share/metainfo/org.example.tarabon.metainfo.xml" || fail "metainfo lacks the version"
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
grep '^E:' "$work/lintian.log" && fail "lintian found errors"
sed 's/^/  lintian: /' "$work/lintian.log"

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
