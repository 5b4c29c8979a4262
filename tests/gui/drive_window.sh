#!/usr/bin/env bash
# The real program in a window under Xvfb, driven with keys sent by xdotool:
# it opens driving on a demo track with the car near the bottom centre of
# the view; cursor up held moves the landscape while the car keeps its place
# and its picture; cursor left held as well turns the car, whose picture then
# changes while it stays near the bottom centre; Esc ends with status 0.
# usage: drive_window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd) SOURCE_DIR=$(cd "$2" && pwd)
probe=$BUILD_DIR/tests/car_probe
source "$SOURCE_DIR/tests/gui/lib/xvfb.sh"
demo_tracks
in_x
mkdir -p shots

source "$SOURCE_DIR/tests/gui/lib/shoot.sh"
# The car in a shot: red pixels, their centre, and (given a second shot) how
# many pixels are red in one shot only.
car() { "$probe" "$@"; }
near_bottom_centre() { # COUNT X Y: enough car, centred, in the lower middle
  [ "$1" -gt 500 ] && [ "$2" -ge 140 ] && [ "$2" -le 180 ] && [ "$3" -ge 112 ] && [ "$3" -le 156 ]
}

start_program --track Valley.trk --shot-dir shots
sleep 0.5

start=$(shoot)
read -r count x y <<<"$(car "$start")"
near_bottom_centre $count $x $y || { echo "no car near the bottom centre at the start: $count red at ($x, $y)"; exit 1; }

xdotool keydown Up; sleep 1
straight=$(shoot)
cmp -s "$start" "$straight" && { echo "driving forward did not move the landscape"; exit 1; }
read -r count x y differ <<<"$(car "$straight" "$start")"
near_bottom_centre $count $x $y || { echo "the car left the bottom centre driving straight: $count red at ($x, $y)"; exit 1; }
[ "$differ" -lt 450 ] || { echo "the car's picture changed driving straight ($differ pixels)"; exit 1; }

xdotool keydown Left; sleep 1
turning=$(shoot)
xdotool keyup Left keyup Up
read -r count x y differ <<<"$(car "$turning" "$straight")"
near_bottom_centre $count $x $y || { echo "the car left the bottom centre turning: $count red at ($x, $y)"; exit 1; }
[ "$differ" -gt 600 ] || { echo "the car's picture did not change in the turn ($differ pixels)"; exit 1; }

end_program
# Kept for looking at, beside the other window tests' pictures.
mkdir -p "$BUILD_DIR/gui-shots"
cp "$start" "$BUILD_DIR/gui-shots/drive-start.png"
cp "$straight" "$BUILD_DIR/gui-shots/drive-straight.png"
cp "$turning" "$BUILD_DIR/gui-shots/drive-turning.png"
echo "ok: the car drove straight and turned in the window, and Esc ended with status 0"
