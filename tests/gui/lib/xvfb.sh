# Shared by the window tests: a work folder, the test's own script run again
# under a private X server for its part in a window, and the program started
# there with its window found. Source it with BUILD_DIR and SOURCE_DIR set (the
# script's two arguments, absolute); it sets work.
#
#   source "$SOURCE_DIR/tests/gui/lib/xvfb.sh"
#   demo_tracks                     # the demo tracks in $work/RData
#   in_x                            # the rest runs in a window, in $work
#   start_program --track Valley.trk
#   ...
#   end_program
set -euo pipefail

source "$SOURCE_DIR/tests/gui/lib/need.sh"
need xvfb-run:xvfb xauth:xauth xdotool:xdotool

# The script runs twice: first outside X, where the work folder is made (and
# removed at the end), then inside X with HAMSCAPE_GUI_WORK naming it. What
# the script does before in_x runs both times.
if [ -n "${HAMSCAPE_GUI_WORK:-}" ]; then
  work=$HAMSCAPE_GUI_WORK
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi

# fail TEXT: ends the test with "FAIL: TEXT", and the program it started.
fail() {
  echo "FAIL: $*"
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}

# demo_tracks: the demo tracks and their shared files in $work/RData.
demo_tracks() {
  bash "$SOURCE_DIR/scripts/make-demo-tracks.sh" "$BUILD_DIR" "$work/RData" >/dev/null
}

# in_x [FUNCTION]: the rest of the script (or FUNCTION alone) in a window.
# Outside X, runs the script again under xvfb-run (a screen of xvfb_screen,
# default 1280x1024x24); on a failure prints what the programs wrote (the
# work folder's *.txt) and ends with its status, else ends the script, or
# with FUNCTION goes on after it. Inside X, enters the work folder and goes
# on, or runs FUNCTION and ends there.
in_x() {
  if [ -n "${HAMSCAPE_GUI_WORK:-}" ]; then
    cd "$work"
    [ $# -eq 0 ] && return
    "$1"
    exit 0
  fi
  local status=0 output
  HAMSCAPE_GUI_WORK=$work xvfb-run -a -s "-screen 0 ${xvfb_screen:-1280x1024x24} -nolisten tcp" \
    bash "$0" "$BUILD_DIR" "$SOURCE_DIR" || status=$?
  if [ $status -ne 0 ]; then
    for output in "$work"/*.txt; do
      [ -f "$output" ] && { echo "--- $(basename "$output"):"; cat "$output"; }
    done
    exit $status
  fi
  [ $# -eq 0 ] && exit 0
  return 0
}

# find_window [TITLE]: waits up to 20 seconds for a visible window whose name
# matches TITLE (default ^hamscape), sets wid and gives it the keyboard; ends
# the test when none shows.
find_window() {
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name "${1:-^hamscape}" | head -1) || true
  [ -n "$wid" ] || fail "the window ${1:-^hamscape} did not appear"
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
}

# start_program ARGS...: the program on ARGS in the background, its output in
# $work/out.txt, killed when the test ends; sets pid, then finds its window.
start_program() {
  "$BUILD_DIR/hamscape" "$@" >"$work/out.txt" 2>&1 &
  pid=$!
  trap 'kill $pid 2>/dev/null || true' EXIT
  find_window
}

# end_program: Esc, then the program must end within 20 seconds with status 0.
end_program() {
  xdotool key Escape
  timeout 20 tail --pid="$pid" -f /dev/null || fail "Esc did not end the program"
  local status=0
  wait "$pid" || status=$?
  [ $status -eq 0 ] || fail "exit status $status"
}

# title: the window's name. wait_title PATTERN: waits up to 5 seconds for the
# name to match PATTERN (grep -E), else ends the test.
title() { xdotool getwindowname "$wid"; }
wait_title() {
  for _ in $(seq 50); do title | grep -qE "$1" && return 0; sleep 0.1; done
  fail "title \"$(title)\" never matched \"$1\""
}

# take_shot N [FOLDER]: F12, then waits up to 5 seconds for the N-th PNG in
# FOLDER (default the pictures folder's hamscape/), else ends the test.
take_shot() {
  local folder=${2:-$XDG_PICTURES_DIR/hamscape}
  xdotool key F12
  for _ in $(seq 50); do
    [ "$(ls "$folder"/*.png 2>/dev/null | wc -l)" -ge "$1" ] && return 0
    sleep 0.1
  done
  fail "F12 wrote no screenshot $1 into $folder"
}
