#!/usr/bin/env bash
# The real program in a window under Xvfb, driven with keys sent by xdotool:
# it opens driving on a demo track; cursor up held moves the landscape;
# cursor left held as well turns the view with the car; Esc ends with
# status 0.
# usage: drive_window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd)
hamscape=$BUILD_DIR/hamscape
trackgen=$BUILD_DIR/tools/trackgen/hamscape-trackgen
for tool in xvfb-run xdotool; do
  command -v $tool >/dev/null || { echo "missing $tool (scripts/deps.sh installs it)"; exit 1; }
done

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

# Takes a screenshot with F12 and prints its name, once the program has
# written it (the shots are numbered from 1).
shoot() {
  local n name
  n=$(ls shots/*.png 2>/dev/null | wc -l)
  name=$(printf 'shots/hamscape-%04d.png' $((n + 1)))
  xdotool key F12
  for _ in $(seq 50); do [ -s "$name" ] && break; sleep 0.1; done
  [ -s "$name" ] || { echo "no screenshot $name" >&2; exit 1; }
  sleep 0.2
  echo "$name"
}
"$hamscape" --track Valley.trk --shot-dir shots > out.txt 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^hamscape' | head -1)
[ -n "$wid" ] || { echo "the window did not appear"; cat out.txt; exit 1; }
xdotool windowfocus --sync "$wid"
sleep 0.5

start=$(shoot)

xdotool keydown Up; sleep 1
straight=$(shoot)
cmp -s "$start" "$straight" && { echo "driving forward did not move the landscape"; exit 1; }

xdotool keydown Left; sleep 1
turning=$(shoot)
xdotool keyup Left keyup Up
cmp -s "$straight" "$turning" && { echo "turning did not change the picture"; exit 1; }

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
echo "ok: the window drove straight and turned, and Esc ended with status 0"
