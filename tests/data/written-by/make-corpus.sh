#!/usr/bin/env bash
# Makes the files of this folder again from sources/, with the programs that wrote them:
#   apt-get install inkscape libreoffice-draw-nogui gimp imagemagick openjdk-17-jdk-headless \
#                   fonts-linuxlibertine
# They are not needed to build or test Pictavia: the files are kept in the repository, and
# this script is only for making them anew (for instance with newer versions).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$here/sources
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Inkscape 1.2: the same drawing as EMF and as placeable WMF.
inkscape "$src/shapes.svg" --export-type=emf --export-filename="$here/inkscape-shapes.emf"
inkscape "$src/shapes.svg" --export-type=wmf --export-filename="$here/inkscape-shapes.wmf"

# LibreOffice Draw 7.4: the page as EMF (with EMF+ records for the transparency) and WMF.
cp "$src/drawing.fodg" libreoffice-drawing.fodg
soffice --headless --convert-to emf --outdir "$here" libreoffice-drawing.fodg
soffice --headless --convert-to wmf --outdir "$here" libreoffice-drawing.fodg

# GIMP 2.10: 16-bit bitfield BMPs and an icon with transparency.
gimp-console -i -b - < "$src/gimp.scm"
mv gimp-565.bmp gimp-555.bmp gimp-icon.ico "$here/"

# ImageMagick 6.9: the picture of gimp.scm as 16-bit BMPs, and the icon of gimp.scm.
picture=(-size 8x4 xc:white
         -fill '#ff0000' -draw 'point 1,0' -fill '#00ff00' -draw 'point 2,0'
         -fill '#0000ff' -draw 'point 3,0' -fill '#000000' -draw 'point 4,0'
         -fill '#808080' -draw 'point 5,0' -alpha off -type TrueColor)
convert "${picture[@]}" -define bmp:subtype=RGB565 "$here/imagemagick-565.bmp"
convert "${picture[@]}" -define bmp:subtype=RGB555 "$here/imagemagick-555.bmp"
convert -size 16x16 xc:none -fill '#ff0000' -draw 'rectangle 4,4 11,11' \
        -fill '#0000ff80' -draw 'line 4,13 11,13' "$here/imagemagick-icon.ico"

# OpenJDK 17 (ImageIO): 16-bit BMPs, 5-6-5 with bitfields and plain 5-5-5.
java "$src/WriteBmp.java"
mv java-565.bmp java-555.bmp "$here/"
