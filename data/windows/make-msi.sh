#!/usr/bin/env bash
# Builds the Windows installer for one architecture from tarabon.wxs with
# wixl, then sets what wixl leaves unset: the tables' code page (1251, so
# that "Тарабон" reads the same on a Windows of any language; wixl writes
# its strings in the code page of WINDOWS_LANGUAGE and marks none), the
# package's language, the list entry's install location set once the
# folders are known, and an upgrade that also replaces a build of the same
# version (the other architecture's, or a rebuild: each has a product code
# of its own).
# Usage: make-msi.sh OUT.msi VERSION i686|x86_64 STRIP TARABON_EXE CONSOLE_EXE ICON LICENCE README
set -euo pipefail
out=$1 version=$2 processor=$3 strip=$4
here=$(cd "$(dirname "$0")" && pwd)
case $processor in
  x86_64) arch=x64 platform=x64 win64=yes ;;
  i686) arch=x86 platform=Intel win64=no ;;
  *) echo "make-msi.sh: unknown processor '$processor'" >&2; exit 2 ;;
esac
upgrade_code=$(sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/\1/p' "$here/tarabon.wxs")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# wixl finds files by names relative to where it runs.
"$strip" -o "$work/tarabon.exe" "$5"
"$strip" -o "$work/tarabon-console.exe" "$6"
cp "$7" "$work/tarabon.ico"
cp "$8" "$work/LICENSE.txt"
cp "$9" "$work/README.txt"
printf '\r\n\r\n1251\t_ForceCodepage\r\n' >"$work/_ForceCodepage.idt"
cd "$work"
export WINDOWS_LANGUAGE=ru
wixl -a "$arch" -D Version="$version" -D Win64="$win64" -o out.msi "$here/tarabon.wxs"
msibuild out.msi \
  -q "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = 'WIX_UPGRADE_DETECTED'" \
  -q "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMax\`, \`Attributes\`, \`ActionProperty\`)
      VALUES ('{$upgrade_code}', '$version', 513, 'WIX_UPGRADE_DETECTED')" \
  -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('SetInstallLocation', 1001)" \
  -i _ForceCodepage.idt \
  -s "Tarabon $version installer" "Tarabon developers" "$platform;1049"
cd - >/dev/null
mv "$work/out.msi" "$out"
