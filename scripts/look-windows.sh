#!/usr/bin/env bash
# Opens every window and dialog of the desktop program in turn on an X display, from the keyboard
# as a user would, and takes a picture of the whole screen with each one open, so that they can
# be looked at on a given screen size, scale and language:
#
#   QT_SCALE_FACTOR=1.5 scripts/look-windows.sh :12 Chinese /tmp/shots
#
# The X server is the caller's (e.g. "Xvfb :12 -screen 0 1024x768x24"). The program runs from a
# scratch copy of its folder, so its settings file there is the only one it changes.
# KX5N_BUILD_DIR names another build folder than build/default.
set -euo pipefail
cd "$(dirname "$0")/.."

display=${1:?display, e.g. :12}
language=${2:?English or Chinese}
out=${3:?folder for the pictures}
build=${KX5N_BUILD_DIR:-build/default}
pause=${KX5N_LOOK_PAUSE:-1.5} # seconds for a window to open and draw

case $language in
English) index=0 ;;
Chinese) index=1 ;;
*)
    echo "look-windows: language is English or Chinese" >&2
    exit 1
    ;;
esac

mkdir -p "$out"
work=$(mktemp -d)
cp "$build/bin/kx5n" "$work/"
cp resources/*.Ini resources/*.html "$work/"
sed -i "s/^DefaultLanguage=.*/DefaultLanguage=$index/" "$work/SysInfo.Ini"

export DISPLAY=$display
"$work/kx5n" >"$work/log.txt" 2>&1 &
program=$!
trap 'kill $program 2>/dev/null || true; rm -rf "$work"' EXIT

shot() {
    sleep "$pause"
    import -window root "$out/$1.png"
}
keys() {
    xdotool key --delay 120 "$@"
}

sleep 4
# Without a window manager nothing gives the program the keyboard; its dialogs take it themselves.
main=$(xdotool search --sync --onlyvisible --pid "$program" | head -1)
xdotool windowfocus --sync "$main"
shot 00-main

# Child windows: each opened from the Edit menu, then closed with Ctrl+F4. Items whose letter
# another item shares are reached from the menu's end with Up (Undo and Redo are disabled).
child() {
    local name=$1
    shift
    keys "$@"
    shot "$name"
    keys ctrl+F4
}
child 01-freq-channel alt+e Up Up Up Up Up Up Up Up Up Return
child 02-channel-edit alt+e c
child 03-fm alt+e f
child 04-vox alt+e v
child 05-optional alt+e Up Up Up Up Return
child 06-radio-info alt+e Up Up Up Return
child 07-keys alt+e k
child 08-scan alt+e Up Return
child 09-batch alt+e b

# Dialogs, each closed with Escape.
dialog() {
    local name=$1
    shift
    keys "$@"
    shot "$name"
    keys Escape
    sleep 0.5
    xdotool windowfocus --sync "$main"
}
dialog 11-model alt+s m
dialog 12-port alt+s c
dialog 13-language alt+s Up Return
dialog 14-about alt+h Up Return
dialog 15-read ctrl+r
dialog 16-write ctrl+w
dialog 17-open ctrl+o
dialog 18-open-backup alt+f b
dialog 19-import-csv alt+f i
dialog 20-print-preview ctrl+t
dialog 21-channel-list alt+f h

# The grid alone at last, after every other window has been closed.
shot 22-main-again
echo "look-windows: pictures in $out"
