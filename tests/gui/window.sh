#!/usr/bin/env bash
# The real program in a window under Xvfb, driven by xdotool: it opens its
# window on a demo track, shows frames, changes them as keys are pressed, saves
# screenshots on F12, and ends with status 0 on Esc, closing its window.
# usage: window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
source "$source/tests/gui/lib/need.sh"
need xvfb-run:xvfb xauth:xauth xdotool:xdotool xwd:x11-apps xwdtopnm:netpbm pnmnorm:netpbm \
  ppmhist:netpbm

work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures" # never the user's
trap 'rm -rf "$work"' EXIT
bash "$source/scripts/make-demo-tracks.sh" "$build" "$work/RData" >/dev/null

# Runs inside the virtual display.
cat >"$work/drive.sh" <<'INNER'
set -euo pipefail
work=$1 build=$2
fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null || true; exit 1; }
shot_count() { ls "$work/shots"/*.png 2>/dev/null | wc -l; }
# Asks for a screenshot and waits until the n-th one is there.
take_shot() {
    xdotool key F12
    for _ in $(seq 50); do [ "$(shot_count)" -ge "$1" ] && return 0; sleep 0.1; done
    fail "F12 wrote no screenshot $1"
}

cd "$work"
"$build/hamscape" --track Valley.trk --shot-dir "$work/shots" >"$work/out.txt" 2>&1 &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^hamscape' | head -1) || fail "no window appeared"
xdotool windowfocus --sync "$wid"
sleep 1

# The window shows the emulated screen: not all black.
xwd -silent -id "$wid" | xwdtopnm 2>/dev/null >"$work/window.ppm"
[ "$(pnmnorm -keephues -bpercent 0 -wpercent 0 "$work/window.ppm" 2>/dev/null | ppmhist -noheader | wc -l)" -gt 1 ] ||
    fail "the window shows one colour only"

take_shot 1
# Fly (F10), forward (cursor up held) for a while, then shrink the view
# (minus): the frames change.
xdotool key F10
xdotool keydown Up
sleep 1.5
xdotool keyup Up
xdotool key minus
sleep 0.5
take_shot 2
cmp -s "$work/shots/hamscape-0001.png" "$work/shots/hamscape-0002.png" && fail "the frames did not change"
[ -s "$work/shots/hamscape-0002.iff" ] || fail "no ILBM beside the PNG"

xdotool key Escape
status=0
timeout 20 bash -c "while kill -0 $pid 2>/dev/null; do sleep 0.1; done" || fail "Esc did not end the program"
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
if xdotool search --name '^hamscape' >/dev/null 2>&1; then fail "the window is still open"; fi
echo "PASS: window opened, frames changed, screenshots written, Esc ended it with status 0"
INNER

mkdir -p "$work/shots"
if ! xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/drive.sh" "$work" "$build"; then
    echo "--- program output:"
    cat "$work/out.txt" || true
    exit 1
fi
