#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, where missing.
# Usage: scripts/deps.sh [build|test|package]
set -euo pipefail

build_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6widgets6 fontconfig fonts-dejavu-core fonts-liberation2 libedit-dev
  qt6-translations-l10n qt6-wayland libxcb1-dev
)
test_packages=(
  googletest libgtest-dev libbenchmark-dev qt6-base-private-dev
  xvfb xauth xdotool xclip x11-utils x11-xkb-utils x11-xserver-utils openbox libx11-dev
  valgrind clang libclang-rt-14-dev
  dpkg-dev file lintian desktop-file-utils appstream clang-format git tmux strace
  locales weston xwayland imagemagick devscripts librsvg2-bin
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 wine32:i386 fonts-wine fonts-dejavu-core fonts-dejavu-extra
  wixl msitools nsis
  python3 dbus dbus-x11 at-spi2-core python3-gi gir1.2-atspi-2.0 orca
  i3-wm kwin-x11 kwin-style-breeze metacity xfwm4 xfconf wmctrl
)

package_packages=(dpkg-dev file)

packages=("${build_packages[@]}")
case "${1:-build}" in
  test) packages+=("${test_packages[@]}") ;;
  package) packages+=("${package_packages[@]}") ;;
esac

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi

# The 32-bit Windows build runs under Debian's 32-bit Wine, an i386 package.
if [ "${1:-build}" = test ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture (32-bit Wine)"
  "${sudo[@]}" dpkg --add-architecture i386
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests read Qt's own strings in Russian: the locale must exist.
if [ "${1:-build}" = test ] && ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
  echo "Generating the ru_RU.UTF-8 locale"
  "${sudo[@]}" sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo[@]}" locale-gen >/dev/null
fi
