# Shared by the requester window tests: a folder of tracks, the probe program
# under a private X server (lib/xvfb.sh's in_x, on a 1024 × 768 screen), and
# helpers that wait for the requester window and for the probe's answer.
# Source it with BUILD_DIR and SOURCE_DIR set.
set -euo pipefail

probe=$BUILD_DIR/tests/requester_probe
[ -x "$probe" ] || { echo "missing $probe (build first)"; exit 1; }
source "$SOURCE_DIR/tests/gui/lib/xvfb.sh"
xvfb_screen=1024x768x24
# Inside X, the probes still running end with the test.
if [ -n "${HAMSCAPE_GUI_WORK:-}" ]; then
  trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
fi

# RData/ holds: drawers Extra (Moon.trk) and Old; tracks Alps.trk, desert.TRK,
# Islands.Trk, zebra.trk; and files the pattern must leave out.
make_tracks() {
  mkdir -p "$work/RData/Extra" "$work/RData/Old"
  for f in Alps.trk desert.TRK Islands.Trk zebra.trk Alps.alt Alps.tex notes.txt Extra/Moon.trk Extra/Moon.alt; do
    printf 'VTrk' > "$work/RData/$f"
  done
}

# start_probe PATTERN [DRAWER]: the probe in the background, answer in $work/out.txt.
start_probe() {
  : > "$work/out.txt"
  "$probe" "$work/RData" "$@" > "$work/out.txt" 2>&1 &
  probe_pid=$!
}

# Waits for the requester window and gives it the keyboard; sets $wid.
wait_window() {
  find_window '^Open File$'
  sleep 0.3
}

# expect_answer TEXT: waits for the probe to end and checks what it printed.
expect_answer() {
  local status=0
  timeout 20 tail --pid=$probe_pid -f /dev/null || { echo "the requester did not close"; exit 1; }
  wait $probe_pid || status=$?
  local got
  got=$(cat "$work/out.txt")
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

