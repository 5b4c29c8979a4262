#!/usr/bin/env bash
# The window opens where it was left, under a window manager (openbox) that puts
# a title bar above it: three starts in a row keep the remembered place, not
# a title bar's height lower at each start. Without a window manager there is
# no frame, and the place reported is the place asked for.
# usage: window_place.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd) SOURCE_DIR=$(cd "$2" && pwd)
source "$SOURCE_DIR/tests/gui/lib/xvfb.sh"
need openbox:openbox
export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures" # never the user's
demo_tracks
mkdir -p "$work/config/hamscape"
printf 'window-x = 100\nwindow-y = 216\nwindow-width = 640\nwindow-height = 512\nhint-shown = yes\n' \
    >"$work/config/hamscape/settings.ini"

in_x

openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
sleep 1
setting() { sed -n "s/^$1 = //p" "$work/config/hamscape/settings.ini"; }
for start in 1 2 3; do
    "$BUILD_DIR/hamscape" --track Valley.trk --frames 100 >"$work/out.txt" 2>&1 &
    pid=$!
    timeout 20 xdotool search --sync --name '^hamscape' >/dev/null || fail "no window at start $start"
    timeout 30 tail --pid=$pid -f /dev/null || fail "start $start did not end"
    wait $pid || fail "start $start ended with status $?"
    [ "$(setting window-x)" = 100 ] && [ "$(setting window-y)" = 216 ] ||
        fail "start $start: the window was saved at $(setting window-x),$(setting window-y), not 100,216"
    echo "ok: start $start saved 100,216"
done
echo "PASS: three starts under a window manager, the window stays where it was left"
