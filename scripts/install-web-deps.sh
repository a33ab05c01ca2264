#!/usr/bin/env bash
# Installs what the web build needs besides the desktop's packages: emscripten, node and npm, the fonts it
# packs, tcl for SQLite's amalgamation, the three browser engines the page's tests run in (chromium,
# firefox-esr, and webkit2gtk-driver for WebKit, Safari's engine) with xvfb for the two that draw only on a
# display, and a deb-src entry so that the libraries can be built from Debian's own sources.
set -euo pipefail

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# The source entry mirrors the machine's own deb entry, with Types: deb-src.
src_list=/etc/apt/sources.list.d/escape-house-src.sources
have_src=no
grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && have_src=yes
grep -qs '^deb-src' /etc/apt/sources.list && have_src=yes
if [ "$have_src" = no ] && [ -f /etc/apt/sources.list.d/debian.sources ]; then
  echo "install-web-deps: adding $src_list"
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | "${sudo[@]}" tee "$src_list" >/dev/null
  "${sudo[@]}" apt-get update -qq
fi

packages=(emscripten nodejs fonts-dejavu-core dpkg-dev python3 cmake ninja-build gzip tcl chromium firefox-esr
  webkit2gtk-driver xvfb)
missing=()
for p in "${packages[@]}"; do
  s=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$s" = installed ] || missing+=("$p")
done
# npm comes with NodeSource's nodejs; Debian's nodejs needs its own package.
command -v npm >/dev/null || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0
echo "install-web-deps: installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
