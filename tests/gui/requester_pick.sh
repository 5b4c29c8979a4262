#!/usr/bin/env bash
# The track requester under Xvfb, driven by keystrokes: typing jumps to a
# track, Enter picks it, Enter on a drawer enters it, Backspace goes to the
# parent drawer; the probe gets the joined path back.
BUILD_DIR=$1 SOURCE_DIR=$2
source "$SOURCE_DIR/tests/gui/lib/requester_common.sh"
make_tracks

scenarios() {
  # Typing "de" jumps to desert.TRK; the current drawer gives the name alone.
  start_probe '#?.trk'
  wait_window
  shoot requester
  xdotool type --delay 60 de
  xdotool key Return
  expect_answer "chosen: desert.TRK"

  # Home selects the first entry, the drawer Extra; Enter enters it and
  # Enter again picks its only track.
  start_probe '#?.trk'
  wait_window
  xdotool key Home Return
  sleep 0.3
  xdotool key Return
  expect_answer "chosen: Extra/Moon.trk"

  # Starting in Extra: Backspace goes up, End and Up pick the last but one.
  start_probe '#?.trk' Extra
  wait_window
  xdotool key BackSpace
  sleep 0.3
  xdotool key End Up Return
  expect_answer "chosen: Islands.Trk"

  # Page Down goes to the end of a short list; letters ignore case.
  start_probe '#?.TRK'
  wait_window
  xdotool key Next Return
  expect_answer "chosen: zebra.trk"
  start_probe '#?.trk'
  wait_window
  xdotool type --delay 60 I
  xdotool key Return
  expect_answer "chosen: Islands.Trk"
}
in_x scenarios
