#!/usr/bin/env bash
# Installs the Debian packages the wizard needs to build and test, when any is missing.
# Safe to run again: it does nothing when everything is there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config clang-format
  clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev
  nlohmann-json3-dev libcli11-dev
  libsqlite3-dev libssl-dev
  xvfb xauth x11-utils python3
  dpkg-dev file libudev-dev
  debhelper lintian desktop-file-utils appstream mandoc shared-mime-info xdg-utils
  bash-completion libfile-mimeinfo-perl strace xdotool time
  ansible-core
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Run as root, or install sudo, to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
