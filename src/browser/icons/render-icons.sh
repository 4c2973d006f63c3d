#!/usr/bin/env bash
# Renders the server browser icon's PNG files from its drawing (needs rsvg-convert, package
# librsvg2-bin). Run it after changing the drawing and commit the PNG files with it.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" fenmarch-servers.svg -o "fenmarch-servers-$size.png"
done
