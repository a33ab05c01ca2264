#!/usr/bin/env bash
# Draws the home-screen icons from the game's own picture: the doctor in the hall's doorway, cut square
# from docs/screenshots/doctor.png. Needs ImageMagick (apt-get install imagemagick).
set -euo pipefail
cd "$(dirname "$0")"
for size in 192 512; do
  /usr/bin/convert ../../docs/screenshots/doctor.png -crop 300x300+255+95 +repage \
    -resize "${size}x${size}" -strip -define png:compression-level=9 "icon-$size.png"
done
