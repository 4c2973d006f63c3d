#!/usr/bin/env bash
# Renders the program icon's PNG files from its drawings (needs rsvg-convert, package
# librsvg2-bin). Run it after changing a drawing and commit the PNG files and
# ../program_icon_pixels.h with it.
# 16 px comes from the pixel-placed fenmarch-16.svg, every other size from fenmarch.svg.
set -euo pipefail
cd "$(dirname "$0")"
rsvg-convert -w 16 -h 16 fenmarch-16.svg -o fenmarch-16.png
for size in 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" fenmarch.svg -o "fenmarch-$size.png"
done
python3 make-icon-pixels.py # the 16 and 32 pixel icons built into the program
