#!/usr/bin/env bash
# Installs the Debian packages tiltride builds, runs and tests with, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core
  libepoxy-dev libglm-dev libbullet-dev libtweeny-dev libpugixml-dev libexpat1-dev
  libcurl4-openssl-dev libsqlite3-dev libcpp-httplib-dev libcli11-dev libstb-dev
  nlohmann-json3-dev
  xvfb xauth xdg-utils clang-format
  # the package: the icon's PNG sizes, and the checks of the menu entry, metadata and manual
  librsvg2-bin desktop-file-utils appstream man-db dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
