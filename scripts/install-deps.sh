#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test; quick when all are there. The web
# build's are installed by scripts/install-web-deps.sh, which scripts/web calls.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format-14 ccache pkg-config
  libsdl2-dev libepoxy-dev libbullet-dev librecast-dev libimgui-dev libstb-dev libopenal-dev libglm-dev
  nlohmann-json3-dev libsqlite3-dev libfontconfig-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri
)

missing=()
while read -r name status; do
  [ "$status" = "installed" ] || missing+=("$name")
done < <(for p in "${packages[@]}"; do
  s=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  echo "$p ${s:-absent}"
done)

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
