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

  # The program itself says why it ends: no track was chosen.
  (cd "$work/game" && XDG_CONFIG_HOME="$work/config" "$BUILD_DIR/hamscape" > /dev/null 2> "$work/err") &
  probe_pid=$!
  wait_window
  xdotool key Escape
  local status=0
  timeout 20 tail --pid=$probe_pid -f /dev/null || { echo "hamscape did not end"; exit 1; }
  wait $probe_pid || status=$?
  [ "$status" = 1 ] && [ "$(cat "$work/err")" = "hamscape: no track chosen" ] ||
    { echo "hamscape after a cancel: expected \"hamscape: no track chosen\" and status 1, got \"$(cat "$work/err")\" (exit $status)"; exit 1; }
  echo "ok: hamscape says no track chosen"
}
if [ -z "${HAMSCAPE_GUI_WORK:-}" ]; then
  "$BUILD_DIR/tools/trackgen/hamscape-trackgen" --demo "$work/game/RData" > /dev/null
fi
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
