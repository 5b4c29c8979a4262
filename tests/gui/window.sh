#!/usr/bin/env bash
# The real program in a window under Xvfb, driven by xdotool: it opens its
# window on a demo track, shows frames, changes them as keys are pressed, saves
# screenshots on F12, and ends with status 0 on Esc, closing its window.
# usage: window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd) SOURCE_DIR=$(cd "$2" && pwd)
source "$SOURCE_DIR/tests/gui/lib/xvfb.sh"
need xwd:x11-apps xwdtopnm:netpbm pnmnorm:netpbm ppmhist:netpbm
export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures" # never the user's
demo_tracks
mkdir -p "$work/shots"
in_x


start_program --track Valley.trk --shot-dir "$work/shots"
sleep 1

# The window shows the emulated screen: not all black.
xwd -silent -id "$wid" | xwdtopnm 2>/dev/null >"$work/window.ppm"
[ "$(pnmnorm -keephues -bpercent 0 -wpercent 0 "$work/window.ppm" 2>/dev/null | ppmhist -noheader | wc -l)" -gt 1 ] ||
    fail "the window shows one colour only"

take_shot 1 "$work/shots"
# Fly (F10), forward (cursor up held) for a while, then shrink the view
# (minus): the frames change.
xdotool key F10
xdotool keydown Up
sleep 1.5
xdotool keyup Up
xdotool key minus
sleep 0.5
take_shot 2 "$work/shots"
cmp -s "$work/shots/hamscape-0001.png" "$work/shots/hamscape-0002.png" && fail "the frames did not change"
[ -s "$work/shots/hamscape-0002.iff" ] || fail "no ILBM beside the PNG"

end_program
if xdotool search --name '^hamscape' >/dev/null 2>&1; then fail "the window is still open"; fi
echo "PASS: window opened, frames changed, screenshots written, Esc ended it with status 0"
