#!/usr/bin/env bash
# The installer under Wine, as a person meets it: installed silently for the
# person alone, the programs, the licence and the read-me where it puts them,
# the Start menu shortcut "Тарабон" to tarabon.exe with the program's icon,
# the entry in the list of installed programs with its version and icon; the
# installed tarabon.exe started from the Start menu's shortcut answers, and
# so does tarabon-console.exe; a rebuild of the same version and a later
# version each replace what is there, an earlier one is refused; removed
# silently, nothing is left. WINEPREFIX is the caller's, made ready.
# Usage: msi_test.sh MSI SAME_VERSION_REBUILD_MSI LATER_MSI VERSION LATER_VERSION ICON
set -uo pipefail
MSI=$1 REBUILD=$2 LATER=$3 VERSION=$4 LATER_VERSION=$5 ICON=$6
. "$(dirname "$0")/../xvfb/lib.sh"
# All of it on a display: a Wine session started without one would serve
# the window program without one too.
wineserver -k 2>/dev/null; wineserver -w
start_display
export WINEDEBUG=-all LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8

home="$WINEPREFIX/drive_c/users/$(id -un)"
programs="$home/AppData/Local/Programs"
installed="$programs/Tarabon"
shortcut="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Тарабон.lnk"

# The system's list of installed programs, one "code name" a line (Wine's
# uninstaller writes in the console's code page, 866 for Russian).
installed_list() { wine uninstaller --list | iconv -f cp866 -t utf-8 | tr -d '\r' | sed 's/|||/ /'; }
product_code() { installed_list | awk '$2 == "Тарабон" {print $1}'; }
uninstall_value() {  # NAME: a value of the product's entry in the list, in the 64-bit or 32-bit view
  local view
  for view in 64 32; do
    wine reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$(product_code)" /v "$1" \
      /reg:$view 2>/dev/null | iconv -f cp866 -t utf-8 | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
  done
}
# The installer keeps a product's registration under its code packed: each
# group of the GUID reversed, the last two groups by pairs of digits.
packed_code() {
  python3 -c 'import sys; g = sys.argv[1].strip("{}").split("-"); t = g[3] + g[4]
print(g[0][::-1] + g[1][::-1] + g[2][::-1] + "".join(t[i + 1] + t[i] for i in range(0, len(t), 2)))' "$1"
}
msiexec() { wine msiexec "$@" /qn; }

# --- Installed.
msiexec /i "$MSI" || fail "msiexec /i: exit code $?"
check_eq "$(ls "$installed" | sort | tr '\n' ' ')" "LICENSE.txt README.txt tarabon-console.exe tarabon.exe " \
  "the installed files"
for text in LICENSE.txt README.txt; do  # as the build made them for Notepad
  cmp -s "$installed/$text" "$(dirname "$MSI")/windows-text/$text" || fail "the installed $text is not the build's"
done
[ -f "$shortcut" ] || fail "no Start menu shortcut \"Тарабон\""
# The shortcut's strings: its target in the system's code page, its icon in UTF-16.
lnk=$(python3 -c 'import re, sys; d = open(sys.argv[1], "rb").read()
for s in re.findall(rb"[ -~]{4,}", d) + [m.encode() for k in (0, 1) for m in
          re.findall(r"[ -~\u0400-\u04ff]{4,}", d[k:].decode("utf-16-le", "replace"))]:
    print(s.decode())' "$shortcut")
grep -qx 'C:\\users\\.*\\AppData\\Local\\Programs\\Tarabon\\tarabon.exe' <<<"$lnk" ||
  fail "the shortcut does not lead to the installed tarabon.exe: $lnk"
lnk_icon=$(grep -o 'C:\\.*\.ico$' <<<"$lnk" | head -n 1)
cmp -s "$(winepath -u "$lnk_icon" 2>/dev/null)" "$ICON" || fail "the shortcut's icon is not the program's: $lnk_icon"
check_eq "$(installed_list | awk '{print $2}')" "Тарабон" "the list of installed programs"
check_eq "$(uninstall_value DisplayVersion)" "$VERSION" "the listed version"
# The publisher in the program's language, the About window's address and
# e-mail, a comment, and where it is installed.
check_eq "$(uninstall_value Publisher)" "Разработчики Тарабона" "the listed publisher"
check_eq "$(uninstall_value URLInfoAbout)" "https://example.org/" "the listed address"
check_eq "$(uninstall_value HelpLink)" "https://example.org/" "the listed help link"
check_eq "$(uninstall_value Contact)" "tarabon@example.org" "the listed contact"
check_eq "$(uninstall_value Comments)" "Программа-собеседник: отвечает на реплики по-русски." "the listed comment"
check_eq "$(realpath -m "$(winepath -u "$(uninstall_value InstallLocation)" 2>/dev/null)")" "$(realpath "$installed")" \
  "the listed install location"
code=$(product_code)
icon=$(wine reg query "HKCU\\Software\\Microsoft\\Installer\\Products\\$(packed_code "$code")" /v ProductIcon \
  | tr -d '\r' | awk '$1 == "ProductIcon" {print $3}')
[ -n "$icon" ] || fail "the listed program has no icon"
cmp -s "$(winepath -u "$icon" 2>/dev/null)" "$ICON" || fail "the listed icon is not the program's: $icon"

# --- The installed programs answer: the window program started by its
# shortcut, as from the Start menu, then the console.
start_app() {
  wine start /wait "$(winepath -w "$shortcut")" >/dev/null 2>>"$XDG_RUNTIME_DIR/app.log" &
  APP_PID=$!
  # Wine's first start of a program can take most of a minute.
  MAIN=$(wait_window "Тарабон. Программа-собеседник" 60) || fail "the installed program's window did not appear"
  sleep 0.5
}
start_app
say "Привет!"
expect_transcript 0 $'Человек: Привет!\nТарабон: Очень приятно Вас видеть.\n' "the installed program's answer"
xdotool key alt+F4
wait_exit; check_eq "$EXIT_CODE" 0 "the installed program's exit code"
answer=$(printf 'Как дела?\n' | wine "$installed/tarabon-console.exe" --seed 1 | tr -d '\r')
check_eq "$answer" $'Человек: Как дела?\nТарабон: У меня все хорошо, а у Вас?' "the installed console's answer"

# --- Upgrades: one Тарабон at a time.
msiexec /i "$REBUILD" || fail "installing a rebuild of the same version: exit code $?"
check_eq "$(installed_list | grep -c ' Тарабон$')" 1 "programs listed after a rebuild of the same version"
[ "$(product_code)" != "$code" ] || fail "the rebuild did not replace the first installation"
msiexec /i "$LATER" || fail "installing a later version: exit code $?"
check_eq "$(installed_list | grep -c ' Тарабон$')" 1 "programs listed after an upgrade"
check_eq "$(uninstall_value DisplayVersion)" "$LATER_VERSION" "the version listed after an upgrade"
msiexec /i "$MSI" && fail "an earlier version installed over a later one"
check_eq "$(uninstall_value DisplayVersion)" "$LATER_VERSION" "the version listed after a refused downgrade"

# --- Removed: nothing of it is left.
msiexec /x "$LATER" || fail "msiexec /x: exit code $?"
[ -e "$installed" ] && fail "the program's folder is left"
[ -e "$programs" ] && fail "the empty Programs folder is left"
[ -e "$shortcut" ] && fail "the shortcut is left"
[ -z "$(installed_list)" ] || fail "still listed: $(installed_list)"
wine reg query 'HKCU\Software\Tarabon' >/dev/null 2>&1 && fail "the registry key HKCU\\Software\\Tarabon is left"
[ -n "$(find "$home/AppData/Roaming/Microsoft/Installer" -mindepth 1 2>/dev/null)" ] &&
  fail "the installer's copy of the icon is left"
wineserver -k; wineserver -w
echo "1 passed, 0 failed"
