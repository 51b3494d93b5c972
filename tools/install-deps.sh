#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the package and the benchmarks need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-translations-l10n qt6-svg-dev
  libgl-dev libxkbcommon-dev uuid-dev libssl-dev openssl libical-dev
  xvfb xauth xdotool x11-utils trayer openbox imagemagick xcompmgr libxcb1-dev
  clang-14 libclang-rt-14-dev clang-format clang-format-14 libxml2-utils python3 tzdata iproute2
  dpkg-dev file desktop-file-utils appstream gdb
  dbus at-spi2-core python3-pyatspi weston qt6-wayland dbus-daemon python3-gi dbus-bin radicale
  qt6-base-private-dev libwayland-dev libwayland-bin wayland-protocols sway wtype grim wayvnc
  qtkeychain-qt6-dev gnome-keyring xandikos curl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
