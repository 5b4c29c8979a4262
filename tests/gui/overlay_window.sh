#!/usr/bin/env bash
# The window's guidance under Xvfb, driven by xdotool: the title names the
# track and the state, F1 shows the key overlay over the window (never in the
# screenshots), F12 says in the title where the screenshot went for two
# seconds, F3 pauses, and the settings file remembers the window and the
# first-start hint. Window pictures go to BUILD_DIR/gui-shots for looking at.
# usage: overlay_window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd) SOURCE_DIR=$(cd "$2" && pwd)
source "$SOURCE_DIR/tests/gui/lib/xvfb.sh"
need xwd:x11-apps xwdtopnm:netpbm
demo_tracks
mkdir -p "$BUILD_DIR/gui-shots"
in_x

export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures"
grab() { xwd -silent -id "$wid" | xwdtopnm 2>/dev/null > "$work/$1.ppm"; pnmtopng "$work/$1.ppm" > "$BUILD_DIR/gui-shots/overlay-$1.png" 2>/dev/null || true; }

start_program --track Valley.trk
wait_title '^hamscape - Valley - driving$'
sleep 0.5
grab hint

xdotool key F10
wait_title '^hamscape - Valley - flying$'
xdotool key F3
wait_title 'paused'
grab paused
take_shot 1
xdotool key F1
sleep 0.5
grab keys
cmp -s "$work/paused.ppm" "$work/keys.ppm" && fail "F1 showed nothing over the window"
take_shot 2
cmp -s "$work/pictures/hamscape/hamscape-0001.png" "$work/pictures/hamscape/hamscape-0002.png" ||
    fail "the key overlay reached the screenshot"
wait_title "screenshot $work/pictures/hamscape/hamscape-0002.png"
grab note
sleep 2.5
title | grep -q 'screenshot' && fail "the screenshot note outlived its two seconds"
xdotool key F1 F3
wait_title '^hamscape - Valley - flying$'

end_program
grep -q '^hint-shown = yes$' "$work/config/hamscape/settings.ini" || fail "the hint was not remembered"
grep -q '^window-width = ' "$work/config/hamscape/settings.ini" || fail "the window size was not remembered"

# A damaged settings file: one line, and the program runs on.
echo "colour = red" > "$work/config/hamscape/settings.ini"
"$BUILD_DIR/hamscape" --track Valley.trk --frames 30 >"$work/out2.txt" 2>&1 || fail "a damaged settings file ended the run"
[ "$(grep -c 'settings file' "$work/out2.txt")" -eq 1 ] || fail "the damage was not reported in one line"
echo "PASS: title, key overlay, screenshot note, pause and settings"
