#!/usr/bin/env bash
# Installs the Debian 12 packages Shoal builds, runs and tests with. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev clang-format
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev
  libglm-dev nlohmann-json3-dev libsqlite3-dev sqlite3 libtbb-dev libfmt-dev libstb-dev
  libfontconfig-dev libfreetype-dev fonts-wqy-microhei
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-matplotlib xvfb xauth desktop-file-utils appstream dpkg-dev file man-db libgl1-mesa-dri libegl-mesa0 libegl1 libgles2
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
echo "install-deps: installing ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
