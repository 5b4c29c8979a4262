#!/usr/bin/env bash
# The colour-balance keys in a real window under Xvfb, sent by xdotool: the
# numeric pad's 9/3, 7/1 and 8/2 and their substitutes for keyboards without
# a pad (Pause/Page Up, Print Screen/Insert, Scroll Lock/Home) each change the
# picture the right way and show the green bar in the lower left of the view,
# which is gone again after a second.
# usage: colour_window.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd) SOURCE_DIR=$(cd "$2" && pwd)
source "$SOURCE_DIR/tests/gui/lib/xvfb.sh"
need pngtopnm:netpbm pamcut:netpbm ppmtopgm:netpbm pamsumm:netpbm ppmhist:netpbm
demo_tracks
in_x
mkdir -p shots

# At the start view size (4) the view spans screen rows 46-209 and the bar
# lies in rows 170-197 from column 63 on. The sky and terrain above it:
upper() { pngtopnm "$1" | pamcut -left 60 -top 50 -width 200 -height 100; }
# Mean grey of the picture above the bar, in 1/1000 of full scale.
lightness() { upper "$1" | ppmtopgm | pamsumm -mean -brief | awk '{printf "%d", $1 * 1000 / 255}'; }
# Pixels of the display's pure green in the bar's rows.
green() {
  pngtopnm "$1" | pamcut -left 57 -top 166 -width 130 -height 36 | ppmhist -noheader |
    awk '$1 < 64 && $2 > 192 && $3 < 64 { n += $NF } END { print n + 0 }'
}
source "$SOURCE_DIR/tests/gui/lib/shoot.sh"

start_program --track Valley.trk --shot-dir shots
sleep 0.5

previous=$(shoot)
[ "$(green "$previous")" -eq 0 ] || fail "the bar shows before any colour key"
# Each key twice, then how the picture above the bar must change.
steps=(
  "KP_9 brighter" "KP_3 darker" "Pause brighter" "Prior darker"
  "KP_7 brighter" "KP_1 darker" "Print brighter" "Insert darker"
  "KP_8 other" "KP_2 other" "Scroll_Lock other" "Home other"
)
for step in "${steps[@]}"; do
  read -r key change <<<"$step"
  xdotool key "$key"; sleep 0.1; xdotool key "$key"; sleep 0.2
  shot=$(shoot)
  [ "$(green "$shot")" -gt 50 ] || fail "$key: no green bar in the lower left"
  before=$(lightness "$previous") after=$(lightness "$shot")
  [ -n "${COLOUR_VERBOSE:-}" ] && echo "$key: green $(green "$shot"), lightness $before -> $after"
  case $change in
    brighter) [ "$after" -gt "$before" ] || fail "$key: not brighter ($before, then $after)" ;;
    darker) [ "$after" -lt "$before" ] || fail "$key: not darker ($before, then $after)" ;;
    other) cmp -s <(upper "$previous") <(upper "$shot") && fail "$key: the picture did not change" ;;
  esac
  previous=$shot
done
sleep 1.5
faded=$(shoot)
[ "$(green "$faded")" -eq 0 ] || fail "the bar is still there after a second"

end_program
mkdir -p "$BUILD_DIR/gui-shots"
cp shots/hamscape-0002.png "$BUILD_DIR/gui-shots/colour-brighter.png"
cp "$faded" "$BUILD_DIR/gui-shots/colour-faded.png"
echo "ok: every colour key and its substitute changed the picture and showed the bar"
