#!/usr/bin/env bash
# The real program in a window under Xvfb, flown with keys sent by xdotool:
# F10 flies, cursor up moves the camera (the frames change), minus twice
# shrinks the view (the border grows, and matches a headless run's border),
# Esc ends the program with status 0.
# usage: flight_window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd) SOURCE_DIR=$(cd "$2" && pwd)
hamscape=$BUILD_DIR/hamscape
source "$SOURCE_DIR/tests/gui/lib/xvfb.sh"
need pngtopnm:netpbm pnmcut:netpbm
demo_tracks
in_x
export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures" # never the user's
mkdir -p shots headless

# Rows 50-59 of a screenshot: inside the view at the start size 4, border
# only at size 6.
band() { pngtopnm "$1" | pnmcut -top 50 -height 10 | md5sum | cut -d' ' -f1; }
source "$SOURCE_DIR/tests/gui/lib/shoot.sh"
key() { xdotool key "$@"; sleep 0.3; }

start_program --track Valley.trk --shot-dir shots
sleep 0.5

start=$(shoot)
key F10
xdotool keydown Up; sleep 1; xdotool keyup Up; sleep 0.3
flown=$(shoot)
cmp -s "$start" "$flown" && { echo "flying forward did not change the picture"; exit 1; }

key minus
key KP_Subtract
small=$(shoot)
[ "$(band "$flown")" != "$(band "$small")" ] || { echo "shrinking the view did not change the border rows"; exit 1; }

# The same border, headless: two shrinks, then a shot of frame 5.
printf '1 key down 0x0B\n2 key up 0x0B\n2 key down 0x4A\n3 key up 0x4A\n' > headless/script.txt
"$hamscape" --headless --track Valley.trk --input headless/script.txt --frames 5 \
  --shot-dir headless --shot-every 5 > headless/out.txt 2>&1
[ "$(band "$small")" = "$(band headless/frame-000005.png)" ] ||
  { echo "the window's border differs from the headless run's"; exit 1; }

end_program
# Kept for looking at, beside the other window tests' pictures.
mkdir -p "$BUILD_DIR/gui-shots"
cp "$start" "$BUILD_DIR/gui-shots/flight-start.png"
cp "$flown" "$BUILD_DIR/gui-shots/flight-flown.png"
cp "$small" "$BUILD_DIR/gui-shots/flight-small.png"
echo "ok: the window flew, shrank its view and ended with status 0"
