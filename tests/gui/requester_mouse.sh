#!/usr/bin/env bash
# The track requester under Xvfb, driven by the mouse: a double-click picks a
# track or enters a drawer, a click selects and Open picks, the Parent button
# goes up, and the wheel scrolls a long list.
BUILD_DIR=$1 SOURCE_DIR=$2
source "$SOURCE_DIR/tests/gui/lib/requester_common.sh"
make_tracks
mkdir -p "$work/RData/Many"
for i in $(seq -w 0 39); do printf 'VTrk' > "$work/RData/Many/t$i.trk"; done

# The window's layout: 12-pixel margins, list rows of 26 pixels starting
# 82 pixels from the top, Open button 100 × 32 in the bottom right corner.
scenarios() {
  row() { echo $((82 + 26 * $1 + 13)); }
  open_button() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    xdotool mousemove --window "$wid" $((WIDTH - 12 - 50)) $((HEIGHT - 12 - 16)) click 1
  }

  # Rows: Extra, Many, Old, Alps.trk, desert.TRK, Islands.Trk, zebra.trk.
  start_probe '#?.trk'
  wait_window
  xdotool mousemove --window "$wid" 150 "$(row 3)" click --repeat 2 --delay 80 1
  expect_answer "chosen: Alps.trk"

  start_probe '#?.trk'
  wait_window
  xdotool mousemove --window "$wid" 150 "$(row 0)" click --repeat 2 --delay 80 1
  sleep 0.6
  xdotool mousemove --window "$wid" 150 "$(row 0)" click --repeat 2 --delay 80 1
  expect_answer "chosen: Extra/Moon.trk"

  start_probe '#?.trk'
  wait_window
  xdotool mousemove --window "$wid" 150 "$(row 6)" click 1
  sleep 0.3
  open_button
  expect_answer "chosen: zebra.trk"

  start_probe '#?.trk' Extra
  wait_window
  xdotool mousemove --window "$wid" 50 28 click 1
  sleep 0.6
  xdotool mousemove --window "$wid" 150 "$(row 4)" click --repeat 2 --delay 80 1
  expect_answer "chosen: desert.TRK"

  # Two notches of the wheel scroll six rows.
  start_probe '#?.trk' Many
  wait_window
  xdotool mousemove --window "$wid" 150 "$(row 2)" click --repeat 2 --delay 120 5
  sleep 0.3
  shoot requester_scrolled
  xdotool mousemove --window "$wid" 150 "$(row 0)" click 1
  sleep 0.3
  open_button
  expect_answer "chosen: Many/t06.trk"
}
in_x scenarios
