#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, where missing.
# Usage: scripts/deps.sh [build|test]
set -euo pipefail

build_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6widgets6 fontconfig fonts-dejavu-core libedit-dev
)
test_packages=(
  googletest libgtest-dev libbenchmark-dev qt6-base-private-dev
  xvfb xauth xdotool xclip x11-utils x11-xkb-utils openbox libx11-dev
  valgrind clang libclang-rt-14-dev
  dpkg-dev file lintian desktop-file-utils appstream clang-format git tmux
)

packages=("${build_packages[@]}")
if [ "${1:-build}" = test ]; then packages+=("${test_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
