#!/bin/sh
# Renders the program icon from its SVG. ImageMagick hands SVG to rsvg-convert (Debian: librsvg2-bin).
set -eu
cd "$(dirname "$0")/../.."
convert -background none res/icons/zeltafinder.svg -resize 64x64 res/icons/zeltafinder.png
