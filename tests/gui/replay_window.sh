#!/usr/bin/env bash
# Replays of window runs under Xvfb: a run driven by xdotool keys is recorded
# (--record, real clock; the window shows the "REC" mark in its bottom right
# corner), then played back in the window (no mark), which ends by itself with
# status 0, and twice headless, which show the same frames, as many as the
# recorded run showed.
# usage: replay_window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd) SOURCE_DIR=$(cd "$2" && pwd)
hamscape=$BUILD_DIR/hamscape
source "$SOURCE_DIR/tests/gui/lib/xvfb.sh"
need xwd:x11-apps xwdtopnm:netpbm pnmcut:netpbm
demo_tracks
in_x
export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures" # never the user's

# The bottom right corner of the window, where the recording mark goes.
corner() { xwd -silent -id "$1" | xwdtopnm 2>/dev/null | pnmcut -left -120 -top -60 | md5sum; }

start_program --track Valley.trk --record window.replay
sleep 0.5
marked=$(corner "$wid")
xdotool keydown Up; sleep 0.8; xdotool keydown Right; sleep 0.5; xdotool keyup Right Up
sleep 0.3
end_program
[ -s window.replay ] || { echo "no replay written"; exit 1; }
shown=$(grep -c '^f$' window.replay)

timeout 60 "$hamscape" --play window.replay > play.txt 2>&1 &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^hamscape' | head -1)
[ -n "$wid" ] && plain=$(corner "$wid")
wait $pid || { echo "playing in the window failed"; cat play.txt; exit 1; }
[ -n "$wid" ] || { echo "the playback's window did not appear"; exit 1; }
[ "$marked" != "$plain" ] || { echo "no recording mark while recording"; exit 1; }

for run in one two; do
  mkdir -p "$run"
  "$hamscape" --headless --play window.replay --shot-every 1 --shot-dir "$run" > "$run.txt" 2>&1 ||
    { echo "headless playback $run failed"; cat "$run.txt"; exit 1; }
done
[ "$(ls one | wc -l)" -eq "$shown" ] || { echo "played $(ls one | wc -l) frames, recorded $shown"; exit 1; }
diff -r one two > /dev/null || { echo "two playbacks differ"; exit 1; }
first=$(ls one | head -1); last=$(ls one | tail -1)
cmp -s "one/$first" "one/$last" && { echo "the recorded drive did not move"; exit 1; }
echo "recorded $shown frames in the window; played back in the window and twice headless"
