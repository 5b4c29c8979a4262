#!/usr/bin/env bash
# The time trial's board over the window under Xvfb, driven by xdotool: T
# while driving shows it in the window's top right corner, T again takes it
# away, and it never reaches a screenshot (F12). Window pictures go to
# BUILD_DIR/gui-shots for looking at.
# usage: time_trial_window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd) SOURCE_DIR=$(cd "$2" && pwd)
source "$SOURCE_DIR/tests/gui/lib/xvfb.sh"
need xwd:x11-apps xwdtopnm:netpbm
demo_tracks
mkdir -p "$BUILD_DIR/gui-shots" "$work/config/hamscape"
# The first-start hint was shown before: nothing else is over the window.
echo "hint-shown = yes" >"$work/config/hamscape/settings.ini"
in_x

export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures" XDG_DATA_HOME="$work/data"
# corner NAME: the window's top right corner (the border, which stays still),
# kept as NAME.pnm; the whole window as a PNG for looking at.
corner() {
    xwd -silent -id "$wid" | xwdtopnm 2>/dev/null > "$work/$1.ppm"
    pnmtopng "$work/$1.ppm" > "$BUILD_DIR/gui-shots/time-trial-$1.png" 2>/dev/null || true
    local w
    w=$(head -c 20 "$work/$1.ppm" | tr -s ' \n' ' ' | cut -d' ' -f2)
    pnmcut -left $((w * 5 / 8)) -top 0 -height 60 "$work/$1.ppm" > "$work/$1.pnm"
}

start_program --track Valley.trk
wait_title '^hamscape - Valley - driving$'
sleep 0.5
# Pictures are taken paused (F3), so that nothing moves between them.
pause() { xdotool key F3; wait_title 'paused'; sleep 0.3; }
go_on() { xdotool key F3; wait_title '^hamscape - Valley - driving$'; }
pause
corner off
take_shot 1
go_on
xdotool key t
sleep 0.3
pause
corner on
cmp -s "$work/off.pnm" "$work/on.pnm" && fail "T showed no board over the window"
take_shot 2
cmp -s "$work/pictures/hamscape/hamscape-0001.png" "$work/pictures/hamscape/hamscape-0002.png" ||
    fail "the board reached the screenshot"
go_on
xdotool key t
sleep 0.3
pause
corner again
cmp -s "$work/off.pnm" "$work/again.pnm" || fail "T again left the board over the window"
go_on
end_program
echo "PASS: T shows and hides the time trial's board, never in a screenshot"
