#!/bin/sh
# Renders the program icon from its SVG in the sizes of the hicolor theme (Debian: librsvg2-bin).
# The PNGs are committed; run this again after changing the SVG.
set -eu
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" zeltafinder.svg -o "hicolor/${size}x${size}/apps/zeltafinder.png"
done
