#!/usr/bin/env bash
# The sound in a window run under Xvfb: without a sound device the program
# says so in one line and runs on silent; with one (SDL's dummy device) it
# plays, and Page Down silences the mix (seen in the --audio file) without
# reaching the engine.
# usage: sound_window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd) SOURCE_DIR=$(cd "$2" && pwd)
source "$SOURCE_DIR/tests/gui/lib/xvfb.sh"
need od:coreutils
export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures" # never the user's
demo_tracks
in_x


# 1. No sound device: one line, and the run goes on to its end. No driver at
# all, and ALSA without its device (whose library has lines of its own).
for driver in "SDL_AUDIODRIVER=no-such-driver" "SDL_AUDIODRIVER=alsa AUDIODEV=hamscape-no-such-device"; do
    env $driver "$BUILD_DIR/hamscape" --track Valley.trk --frames 30 \
        >"$work/out1.txt" 2>"$work/err1.txt" || fail "$driver: the run without a sound device failed"
    [ "$(wc -l <"$work/err1.txt")" -eq 1 ] || fail "$driver: not one line: $(cat "$work/err1.txt")"
    grep -qx 'hamscape: no sound device (.*); running silent' "$work/err1.txt" ||
        fail "$driver: the line is not the documented one: $(cat "$work/err1.txt")"
done

# 2. A device: the engine note plays until Page Down silences it.
SDL_AUDIODRIVER=dummy "$BUILD_DIR/hamscape" --track Valley.trk --audio "$work/run.wav" \
    >"$work/out2.txt" 2>"$work/err2.txt" &
pid=$!
find_window
xdotool keydown Up
sleep 1.5
xdotool key Next
sleep 1
xdotool keyup Up
end_program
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
