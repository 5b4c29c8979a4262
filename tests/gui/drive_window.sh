#!/usr/bin/env bash
# The real program in a window under Xvfb, driven with keys sent by xdotool:
# it opens driving on a demo track with the car near the bottom centre of
# the view; cursor up held moves the landscape while the car keeps its place
# and its picture; cursor left held as well turns the car, whose picture then
# changes while it stays near the bottom centre; Esc ends with status 0.
# usage: drive_window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd)
hamscape=$BUILD_DIR/hamscape
trackgen=$BUILD_DIR/tools/trackgen/hamscape-trackgen
probe=$BUILD_DIR/tests/car_probe
source "$(cd "$2" && pwd)/tests/gui/lib/need.sh"
need xvfb-run:xvfb xauth:xauth xdotool:xdotool

if [ -z "${DRIVE_WORK:-}" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  "$trackgen" --demo "$work/RData" > /dev/null
  DRIVE_WORK=$work xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$@"
  exit $?
fi
work=$DRIVE_WORK
cd "$work"
mkdir -p shots

source "$(cd "$2" && pwd)"/tests/gui/lib/shoot.sh
# The car in a shot: red pixels, their centre, and (given a second shot) how
# many pixels are red in one shot only.
car() { "$probe" "$@"; }
near_bottom_centre() { # COUNT X Y: enough car, centred, in the lower middle
  [ "$1" -gt 500 ] && [ "$2" -ge 140 ] && [ "$2" -le 180 ] && [ "$3" -ge 112 ] && [ "$3" -le 156 ]
}

"$hamscape" --track Valley.trk --shot-dir shots > out.txt 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^hamscape' | head -1)
[ -n "$wid" ] || { echo "the window did not appear"; cat out.txt; exit 1; }
xdotool windowfocus --sync "$wid"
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

xdotool key Escape
status=0
timeout 10 tail --pid=$pid -f /dev/null || { echo "Esc did not end the program"; exit 1; }
wait $pid || status=$?
[ $status -eq 0 ] || { echo "exit status $status"; cat out.txt; exit 1; }
# Kept for looking at, beside the other window tests' pictures.
mkdir -p "$BUILD_DIR/gui-shots"
cp "$start" "$BUILD_DIR/gui-shots/drive-start.png"
cp "$straight" "$BUILD_DIR/gui-shots/drive-straight.png"
cp "$turning" "$BUILD_DIR/gui-shots/drive-turning.png"
echo "ok: the car drove straight and turned in the window, and Esc ended with status 0"
