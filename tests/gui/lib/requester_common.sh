# Shared by the requester window tests: a folder of tracks, the probe program
# under a private X server, and helpers that wait for the requester window and
# for the probe's answer. Source it with BUILD_DIR and SOURCE_DIR set.
set -euo pipefail

probe=$BUILD_DIR/tests/requester_probe
[ -x "$probe" ] || { echo "missing $probe (build first)"; exit 1; }
source "$SOURCE_DIR/tests/gui/lib/need.sh"
need xvfb-run:xvfb xauth:xauth xdotool:xdotool

# The script runs twice: first outside X (it makes the folder, then starts
# itself again under xvfb-run with REQUESTER_WORK set), then inside.
if [ -n "${REQUESTER_WORK:-}" ]; then
  work=$REQUESTER_WORK
  trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
else
  work=$(mktemp -d)
  trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
fi

# RData/ holds: drawers Extra (Moon.trk) and Old; tracks Alps.trk, desert.TRK,
# Islands.Trk, zebra.trk; and files the pattern must leave out.
make_tracks() {
  mkdir -p "$work/RData/Extra" "$work/RData/Old"
  for f in Alps.trk desert.TRK Islands.Trk zebra.trk Alps.alt Alps.tex notes.txt Extra/Moon.trk Extra/Moon.alt; do
    printf 'VTrk' > "$work/RData/$f"
  done
}

# start_probe PATTERN [DRAWER]: the probe in the background, answer in $work/out.
start_probe() {
  : > "$work/out"
  "$probe" "$work/RData" "$@" > "$work/out" 2>&1 &
  probe_pid=$!
}

# Waits for the requester window and gives it the keyboard; sets $wid.
wait_window() {
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Open File$' | head -1)
  [ -n "$wid" ] || { echo "the requester window did not appear"; cat "$work/out"; exit 1; }
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
  sleep 0.3
}

# expect_answer TEXT: waits for the probe to end and checks what it printed.
expect_answer() {
  local status=0
  timeout 20 tail --pid=$probe_pid -f /dev/null || { echo "the requester did not close"; exit 1; }
  wait $probe_pid || status=$?
  local got
  got=$(cat "$work/out")
  if [ "$got" != "$1" ]; then
    echo "expected \"$1\", got \"$got\" (exit $status)"
    exit 1
  fi
  echo "ok: $1"
}

# shoot NAME: a screenshot of the whole screen into BUILD_DIR/gui-shots/NAME.png
# when the tools are there (for looking at, not for comparing).
shoot() {
  mkdir -p "$BUILD_DIR/gui-shots"
  if command -v xwd >/dev/null && command -v xwdtopnm >/dev/null && command -v pnmtopng >/dev/null; then
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$BUILD_DIR/gui-shots/$1.png" 2>/dev/null || true
  fi
}

# in_x FUNCTION: runs a function of the calling script under a private X
# server (by running the script again there) and ends the script inside X.
in_x() {
  if [ -n "${REQUESTER_WORK:-}" ]; then
    "$1"
    exit 0
  fi
  REQUESTER_WORK=$work xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$0" "$BUILD_DIR" "$SOURCE_DIR"
}
