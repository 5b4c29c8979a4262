#!/usr/bin/env bash
# Cancelling the track requester: Esc and the Cancel button answer as a
# cancel; without any display the requester cancels at once.
BUILD_DIR=$1 SOURCE_DIR=$2
source "$SOURCE_DIR/tests/gui/lib/requester_common.sh"
make_tracks

scenarios() {
  start_probe '#?.trk'
  wait_window
  xdotool key Escape
  expect_answer "cancelled"

  # The Cancel button sits left of Open in the bottom right corner.
  start_probe '#?.trk'
  wait_window
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  xdotool mousemove --window "$wid" $((WIDTH - 12 - 100 - 10 - 50)) $((HEIGHT - 12 - 16)) click 1
  expect_answer "cancelled"
}
in_x scenarios

# No display at all: a cancel at once, without waiting for anyone.
got=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout -s KILL 20 "$probe" "$work/RData" '#?.trk' 2>&1) || true
[ "$got" = "cancelled" ] || { echo "without a display: expected \"cancelled\", got \"$got\""; exit 1; }
echo "ok: cancelled without a display"

# A display that is named but does not answer: also a cancel at once, not a
# window on SDL's offscreen driver that nobody could ever close.
got=$(env -u WAYLAND_DISPLAY DISPLAY=:31999 timeout -s KILL 20 "$probe" "$work/RData" '#?.trk' 2>/dev/null) || true
[ "$got" = "cancelled" ] || { echo "with a dead display: expected \"cancelled\", got \"$got\""; exit 1; }
echo "ok: cancelled with a display that does not answer"
