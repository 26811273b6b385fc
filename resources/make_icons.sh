#!/usr/bin/env bash
# Draws the program's icons and background picture with ImageMagick, and renders the program's
# icon from its scalable picture. The PNGs are committed, so the build does not need this script;
# run it again only to change a picture.
set -euo pipefail
cd "$(dirname "$0")"
out=icons
mkdir -p "$out"

icon() { # name, draw commands (on a 32x32 transparent canvas)
    local name=$1
    shift
    convert -size 32x32 xc:none "$@" "PNG32:$out/$name.png"
}

icon new -fill white -stroke '#505050' -strokewidth 1.5 \
    -draw "path 'M 7,3 L 20,3 L 26,9 L 26,29 L 7,29 Z'" \
    -fill '#d8d8d8' -draw "path 'M 20,3 L 20,9 L 26,9 Z'" \
    -stroke '#8aa8d0' -strokewidth 1 -draw "line 10,14 23,14" -draw "line 10,18 23,18" \
    -draw "line 10,22 20,22"
icon open -fill '#e8b83a' -stroke '#8a6410' -strokewidth 1.5 \
    -draw "path 'M 3,8 L 12,8 L 14,11 L 27,11 L 27,27 L 3,27 Z'" \
    -fill '#f6d36b' -draw "path 'M 3,27 L 8,15 L 31,15 L 27,27 Z'"
icon save -fill '#3a6fc4' -stroke '#1d3c70' -strokewidth 1.5 -draw "roundrectangle 4,4 28,28 2,2" \
    -fill white -stroke none -draw "rectangle 9,5 23,13" \
    -fill '#1d3c70' -draw "rectangle 18,6 21,12" \
    -fill '#dfe6f2' -draw "rectangle 8,18 24,27"
icon chedit -fill white -stroke '#505050' -strokewidth 1 -draw "rectangle 3,5 25,27" \
    -stroke '#8aa8d0' -draw "line 3,11 25,11" -draw "line 3,16 25,16" -draw "line 3,21 25,21" \
    -draw "line 11,5 11,27" \
    -stroke '#a03020' -strokewidth 3 -draw "line 15,25 28,10" \
    -stroke '#f0c040' -strokewidth 3 -draw "line 26,12 29,8"
icon print -fill '#f4f4f4' -stroke '#505050' -strokewidth 1 -draw "rectangle 9,3 23,12" \
    -fill '#9aa0a8' -stroke '#404448' -strokewidth 1.5 -draw "roundrectangle 3,11 29,23 2,2" \
    -fill white -stroke '#505050' -strokewidth 1 -draw "rectangle 9,19 23,29" \
    -fill '#40c040' -stroke none -draw "circle 25,15 26,15"
icon com -fill '#707880' -stroke '#30363c' -strokewidth 1.5 \
    -draw "path 'M 3,9 L 29,9 L 26,23 L 6,23 Z'" \
    -fill '#f0f0f0' -stroke none \
    -draw "circle 9,14 10,14" -draw "circle 14,14 15,14" -draw "circle 19,14 20,14" \
    -draw "circle 24,14 25,14" -draw "circle 11,19 12,19" -draw "circle 16,19 17,19" \
    -draw "circle 21,19 22,19"
radio=(-fill '#303438' -stroke '#101214' -strokewidth 1 -draw "roundrectangle 4,8 15,30 2,2"
    -draw "rectangle 6,1 8,8" -fill '#7fc8e8' -stroke none -draw "rectangle 6,11 13,16")
icon read "${radio[@]}" -fill '#2e9a3a' -stroke '#1a5c22' -strokewidth 1 \
    -draw "path 'M 17,13 L 24,13 L 24,8 L 31,17 L 24,26 L 24,21 L 17,21 Z'"
icon write "${radio[@]}" -fill '#c43a2e' -stroke '#701d16' -strokewidth 1 \
    -draw "path 'M 31,13 L 24,13 L 24,8 L 17,17 L 24,26 L 24,21 L 31,21 Z'"
icon help -fill '#2f6fd0' -stroke '#163a78' -strokewidth 1.5 -draw "circle 16,16 16,2" \
    -fill white -stroke none -font DejaVu-Sans-Bold -pointsize 22 -gravity center \
    -annotate +0+1 '?'
icon root "${radio[@]}" -fill '#e0e0e0' -stroke none -draw "rectangle 7,19 12,20" \
    -draw "rectangle 7,23 12,24" \
    -fill none -stroke '#2f6fd0' -strokewidth 1.5 -draw "arc 14,4 24,14 -60,60" \
    -draw "arc 14,0 30,18 -50,50"
icon node -fill '#f4f4f4' -stroke '#5070a0' -strokewidth 1.5 -draw "roundrectangle 6,5 26,27 2,2" \
    -stroke '#8aa8d0' -strokewidth 1 -draw "line 10,11 22,11" -draw "line 10,16 22,16" \
    -draw "line 10,21 18,21"
icon node-selected -fill '#ffe27a' -stroke '#a07010' -strokewidth 1.5 \
    -draw "roundrectangle 6,5 26,27 2,2" \
    -stroke '#a07010' -strokewidth 1 -draw "line 10,11 22,11" -draw "line 10,16 22,16" \
    -draw "line 10,21 18,21"

# The program's icon: a handheld radio on a blue tile, drawn once as a scalable picture and
# rendered with rsvg-convert (Debian librsvg2-bin) at every size the desktop's icon theme looks
# for. The 64-pixel rendering is also the program's own window icon. On the 64 grid the shapes
# sit on whole pixels, so that size is as sharp as a hand-drawn one.
program_icon=$out/hicolor/scalable/apps/kx5n.svg
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$out/hicolor/${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" "$program_icon" -o "$out/hicolor/${size}x${size}/apps/kx5n.png"
done
cp "$out/hicolor/64x64/apps/kx5n.png" "$out/kx5n.png"

# The workspace background "PIC", 200 x 150, 24-bit, tiled: faint radio waves on grey-blue.
convert -size 200x150 xc:'#d7dde6' -fill none -stroke '#cbd3de' -strokewidth 2 \
    -draw "circle 100,75 100,60" -draw "circle 100,75 100,40" -draw "circle 100,75 100,20" \
    -draw "circle 100,75 100,0" -draw "circle 0,0 0,30" -draw "circle 200,150 200,120" \
    -draw "circle 200,0 200,30" -draw "circle 0,150 0,120" \
    -type TrueColor "PNG24:PIC.png"
