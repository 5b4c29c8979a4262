#!/usr/bin/env bash
# The enhanced mode in a window under Xvfb: the picture is rendered at the
# window's size (F12 writes a PNG of that size and no ILBM), flying high
# changes it, a fixed --render size is shown scaled to the window, and Esc
# ends the program with status 0.
# usage: enhanced_window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd)
SOURCE_DIR=$(cd "$2" && pwd)
source "$SOURCE_DIR/tests/gui/lib/xvfb.sh"
need pngtopnm:netpbm
demo_tracks
in_x
export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures" # never the user's
source "$SOURCE_DIR/tests/gui/lib/shoot.sh"

# size PNG: its width and height, "W H".
size() { pngtopnm "$1" | head -c 64 | sed -n 2p; }

# run OPTIONS...: starts the program, waits for its window, prints "W H" of
# the window's inside, takes a screenshot low and one after a climb.
run() {
  rm -rf shots && mkdir -p shots
  start_program --track Valley.trk --shot-dir shots "$@"
  sleep 0.5
  window=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  low=$(shoot)
  xdotool key F10; sleep 0.3
  xdotool keydown q; sleep 2; xdotool keyup q; sleep 0.3
  high=$(shoot)
  cmp -s "$low" "$high" && { echo "$*: climbing did not change the picture"; exit 1; }
  ls shots/*.iff >/dev/null 2>&1 && { echo "$*: an ILBM was written for a true-colour screen"; exit 1; }
  end_program
}

run --enhanced
[ "$(size "$high")" = "$window" ] ||
  { echo "--enhanced: the picture is $(size "$high"), the window $window"; exit 1; }
mkdir -p "$BUILD_DIR/gui-shots"
cp "$low" "$BUILD_DIR/gui-shots/enhanced-low.png"
cp "$high" "$BUILD_DIR/gui-shots/enhanced-high.png"

run --render 400x300
[ "$(size "$high")" = "400 300" ] ||
  { echo "--render 400x300: the picture is $(size "$high")"; exit 1; }
echo "ok: the enhanced window rendered at its own size and at a fixed one, and ended with status 0"
