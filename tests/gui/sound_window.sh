#!/usr/bin/env bash
# The sound in a window run under Xvfb: without a sound device the program
# says so in one line and runs on silent; with one (SDL's dummy device) it
# plays, and Page Down silences the mix (seen in the --audio file) without
# reaching the engine.
# usage: sound_window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
source "$source/tests/gui/lib/need.sh"
need xvfb-run:xvfb xauth:xauth xdotool:xdotool od:coreutils

work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures" # never the user's
trap 'rm -rf "$work"' EXIT
bash "$source/scripts/make-demo-tracks.sh" "$build" "$work/RData" >/dev/null

# Runs inside the virtual display.
cat >"$work/sound.sh" <<'INNER'
set -euo pipefail
work=$1 build=$2
pid=
fail() { echo "FAIL: $*"; [ -n "$pid" ] && kill "$pid" 2>/dev/null; exit 1; }
cd "$work"

# 1. No sound device: one line, and the run goes on to its end. No driver at
# all, and ALSA without its device (whose library has lines of its own).
for driver in "SDL_AUDIODRIVER=no-such-driver" "SDL_AUDIODRIVER=alsa AUDIODEV=hamscape-no-such-device"; do
    env $driver "$build/hamscape" --track Valley.trk --frames 30 \
        >"$work/out1.txt" 2>"$work/err1.txt" || fail "$driver: the run without a sound device failed"
    [ "$(wc -l <"$work/err1.txt")" -eq 1 ] || fail "$driver: not one line: $(cat "$work/err1.txt")"
    grep -qx 'hamscape: no sound device (.*); running silent' "$work/err1.txt" ||
        fail "$driver: the line is not the documented one: $(cat "$work/err1.txt")"
done

# 2. A device: the engine note plays until Page Down silences it.
SDL_AUDIODRIVER=dummy "$build/hamscape" --track Valley.trk --audio "$work/run.wav" \
    >"$work/out2.txt" 2>"$work/err2.txt" &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^hamscape' | head -1) || fail "no window appeared"
xdotool windowfocus --sync "$wid"
xdotool keydown Up
sleep 1.5
xdotool key Next
sleep 1
xdotool keyup Up
xdotool key Escape
timeout 20 bash -c "while kill -0 $pid 2>/dev/null; do sleep 0.1; done" || fail "Esc did not end the program"
wait "$pid" || fail "exit status $?"
grep -q 'sound device' "$work/err2.txt" && fail "a line about the sound device with one there"
# The samples (16 bits after the 44-byte header): loud at first, then the
# last half second silent.
samples=$(( ($(stat -c %s "$work/run.wav") - 44) / 2 ))
[ "$samples" -gt 48000 ] || fail "only $samples samples for more than two seconds"
loud() { awk '{ for (i = 1; i <= NF; i++) if ($i != 0) n++ } END { print n + 0 }'; }
[ "$(od -An -v -t d2 -j 44 -N 48000 "$work/run.wav" | loud)" -gt 1000 ] ||
    fail "the first half second is silent"
tail=$(( 44 + (samples - 24000) * 2 ))
[ "$(od -An -v -t d2 -j "$tail" "$work/run.wav" | loud)" -eq 0 ] ||
    fail "the mix is not silent after Page Down"
echo "PASS: one line without a device; the mix plays and Page Down silences it"
INNER

if ! xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/sound.sh" "$work" "$build"; then
    echo "--- program output:"
    cat "$work"/err*.txt || true
    exit 1
fi
