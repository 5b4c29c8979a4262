#!/usr/bin/env bash
# Makes every picture in README.md and docs/ from the current code, into
# docs/images/: the builder's maps and previews, the skies, the car and the
# scenery sprites from the demo tracks, the engine's own frames
# (hamscape-render), headless runs of the engine driving, flying and changing
# the colour balance (netpbm joins them), and the window with its key overlay
# under Xvfb. Every picture is made from fixed inputs on a virtual clock, so
# two runs of the same code give the same pixels (tests/docs/pictures_test.sh
# compares a run with the committed pictures).
# usage: scripts/make-doc-pictures.sh [BUILD_DIR [IMAGES_DIR]]   (after scripts/build.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
images=${2:-$root/docs/images}
mkdir -p "$images"
images=$(cd "$images" && pwd)
trackgen=$build/tools/trackgen/hamscape-trackgen
render=$build/tools/render/hamscape-render
picture=$build/tools/picture/hamscape-picture
for tool in "$trackgen" "$render" "$picture" "$build/hamscape"; do
    [ -x "$tool" ] || { echo "missing $tool (run scripts/build.sh first)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$trackgen" --demo "$work/RData" >/dev/null

# The demo tracks are the styles built with seed 1.
tracks="valley:Valley canyon:Canyon alpine:Alpine islands:Islands"
for entry in $tracks; do
    style=${entry%%:*} name=${entry#*:}
    "$trackgen" --style "$style" --seed 1 --name "$name" --out "$work/previews" \
        --preview "$images/$style-map.png" --view "$images/$style-view.png" >/dev/null
    "$picture" "$images/$style-sky.png" "$work/RData/Skies/$name.lcc:1024"
    # As the engine draws them: the start view, and the view grown to the whole screen.
    "$render" "$work/RData/$name.trk" "$work/frame.png" --wide "$images/engine-$style.png" >/dev/null
    "$render" "$work/RData/$name.trk" "$work/frame.png" --size 0 --wide "$images/engine-$style-full.png" >/dev/null
done
"$render" "$work/RData/Valley.trk" "$work/frame.png" --wide "$images/render-valley-start.png" >/dev/null
"$render" "$work/RData/Valley.trk" "$work/frame.png" --depth --wide "$images/render-valley-depth.png" >/dev/null
"$render" "$work/RData/Canyon.trk" "$work/frame.png" --size 0 --wide "$images/render-canyon-full.png" >/dev/null

# Two imports through the engine's renderer: a stand-in SRTM tile (an ASCII
# grid of made-up ridges turned into N46E007.hgt by GDAL) cut by a window
# with --metres-per-step, and a GeoTIFF of the same heights with a JPEG
# colour map and --seamless.
mkdir -p "$work/import"
awk 'BEGIN {
    n = 1201; print "ncols " n; print "nrows " n
    printf "xllcorner %.10f\nyllcorner %.10f\ncellsize %.10f\n", 7 - 1 / 2400, 46 - 1 / 2400, 1 / 1200
    for (r = 0; r < n; r++) {
        line = ""; v = r / (n - 1)
        for (c = 0; c < n; c++) {
            u = c / (n - 1)
            h = 600 + 3000 * exp(-((u - 0.45) ^ 2 + (v - 0.55) ^ 2) / 0.006) \
                + 2200 * exp(-((u - 0.62) ^ 2 + (v - 0.40) ^ 2) / 0.004) + 250 * sin(u * 60) * cos(v * 47)
            line = line int(h) " "
        }
        print line
    } }' > "$work/import/tile.asc"
(cd "$work/import" &&
    gdal_translate -q -of SRTMHGT tile.asc N46E007.hgt 2>/dev/null &&
    gdal_translate -q -of GTiff -srcwin 300 300 600 600 tile.asc dem.tif &&
    pgmramp -lr 256 256 | pgmtoppm '#5a3418-#d8a060' | pnmtojpeg > map.jpg &&
    "$trackgen" --height N46E007.hgt --window 7.25,46.75,7.75,46.25 --metres-per-step 16 \
        --style alpine --out RData --name Oberland >/dev/null &&
    "$trackgen" --height dem.tif --colour map.jpg --seamless 24 --style canyon --out RData \
        --name Mesa >/dev/null)
"$render" "$work/import/RData/Oberland.trk" "$work/frame.png" --wide "$images/import-srtm.png" >/dev/null
"$render" "$work/import/RData/Mesa.trk" "$work/frame.png" --wide "$images/import-geotiff-colour.png" >/dev/null

# The car's 19 frames, ten to a row; every scenery sprite by its DefSprite block.
"$picture" "$images/car-frames.png" --columns 10 --transparent "$work/RData/Cars/Car1.lcc:128x64"
sprites=$(cat "$work"/RData/*.obs | awk '
    $1 == "DefSprite" { file = ""; w = 0; h = 0 }
    $1 == "FileName" { file = $2 }
    $1 == "Width" { w = $2 }
    $1 == "Height" { h = $2 }
    $1 == "End" && file != "" && !seen[file]++ { print file ":" w "x" h; file = "" }')
args=()
for s in $sprites; do args+=("$work/RData/$s"); done
"$picture" "$images/scenery-sprites.png" --transparent "${args[@]}"

# Headless runs of the engine: frame N of TRACK driven by an event script.
# scene TRACK N OUT.png [EVENT LINES...]
mkdir -p "$work/run/shots"
cp -r "$work/RData" "$work/run/RData"
scene() {
    local track=$1 frames=$2 out=$3
    shift 3
    printf '%s\n' "$@" > "$work/run/events.txt"
    rm -f "$work/run/shots"/*.png
    (cd "$work/run" && "$build/hamscape" --headless ${SCENE_OPTIONS:-} --track "$track" \
        --input events.txt --frames "$frames" --shot-dir shots --shot-every 1 >/dev/null)
    [ -n "$out" ] && cp "$work/run/shots/$(printf 'frame-%06d.png' "$frames")" "$out"
    return 0
}
# montage OUT.png COLUMNS PICTURE...: pictures left to right, COLUMNS to a row.
montage() {
    local out=$1 columns=$2 rows=() row=() n=0
    shift 2
    for picture in "$@"; do
        pngtopnm "$picture" > "$work/m$n.ppm"
        row+=("$work/m$n.ppm")
        n=$((n + 1))
        if [ "${#row[@]}" -eq "$columns" ]; then
            pnmcat -lr "${row[@]}" > "$work/row${#rows[@]}.ppm"
            rows+=("$work/row${#rows[@]}.ppm")
            row=()
        fi
    done
    pnmcat -tb "${rows[@]}" | pnmtopng > "$out"
}
up=0x4C left=0x4F pad9=0x3F pad8=0x3E pad7=0x3D pad1=0x1D pad3=0x1F
# (The car and the scenery are in these frames only where the object renderer
# draws them.)
# Driving: away from the start, a left turn (every eighth frame of it), a canyon
# bend, the camera tilted down by the mouse, flying toward the parked car.
scene Valley.trk 40 "$images/drive-valley-start.png" "1 key down $up"
scene Valley.trk 100 "" "1 key down $up" "40 key down $left"
cp "$work/run/shots/frame-000070.png" "$images/drive-valley-turn.png"
montage "$images/drive-valley-turn-sequence.png" 4 \
    $(for f in 40 48 56 64 72 80 88 96; do printf '%s ' "$work/run/shots/$(printf 'frame-%06d.png' $f)"; done)
scene Canyon.trk 90 "$images/drive-canyon.png" "1 key down $up" "50 key down $left"
scene Islands.trk 30 "$images/drive-islands-high.png" "1 key down $up" "5 move 0 -400"
scene Canyon.trk 75 "$images/fly-canyon.png" "1 key down $up" "50 key up $up" "55 key down 0x59" \
    "56 key up 0x59" "60 key down $up"
# Colour balance: a key held for n frames changes the setting n steps; the
# bar shows for a second after the last change.
# balance TRACK OUT.png [KEY FRAMES]
balance() {
    local track=$1 out=$2
    if [ $# -eq 2 ]; then scene "$track" 30 "$out"; return; fi
    scene "$track" $((14 + $4)) "$out" "10 key down $3" "$((10 + $4)) key up $3"
}
balance Valley.trk "$work/b0.png"
balance Valley.trk "$work/b1.png" $pad9 10 # brightness +40
balance Valley.trk "$work/b2.png" $pad3 10 # brightness -40
balance Valley.trk "$work/b3.png" $pad8 4  # contrast +64
balance Valley.trk "$work/b4.png" $pad7 8  # gamma +32
balance Valley.trk "$work/b5.png" $pad1 8  # gamma -32
montage "$images/colour-balance.png" 3 "$work"/b[0-5].png
balance Canyon.trk "$work/c0.png"
balance Canyon.trk "$work/c1.png" $pad9 10
balance Canyon.trk "$work/c2.png" $pad7 8
montage "$images/colour-balance-more.png" 3 "$work"/c[0-2].png

# The enhanced mode beside the default: the same run as designed (320 x 256,
# HAM8, enlarged) and enhanced (1280 x 1024, true colour), each shown at
# 640 x 512. side OUT.png TRACK N [EVENT LINES...]
side() {
    local out=$1
    shift
    scene "$1" "$2" "$work/designed.png" "${@:3}"
    SCENE_OPTIONS=--enhanced scene "$1" "$2" "$work/enhanced.png" "${@:3}"
    pngtopnm "$work/designed.png" | pnmenlarge 2 > "$work/d.ppm"
    pngtopnm "$work/enhanced.png" | pamscale -width 640 -filter sinc > "$work/e.ppm"
    pnmcat -lr "$work/d.ppm" "$work/e.ppm" | pnmtopng > "$out"
}
side "$images/enhanced-valley-drive.png" Valley.trk 60 "1 key down $up"
side "$images/enhanced-valley-high.png" Valley.trk 200 "1 key down 0x59" "2 key up 0x59" \
    "3 key down 0x10" "150 key up 0x10" "160 key down $up"
side "$images/enhanced-canyon-down.png" Canyon.trk 120 "1 key down 0x59" "2 key up 0x59" \
    "3 key down 0x10" "40 key up 0x10" "50 move 0 -300" "60 key down $left" "75 key up $left"

# The window with the key overlay (F1), on the valley track, under Xvfb.
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v ffmpeg >/dev/null; then
    cat >"$work/window.sh" <<'INNER'
set -euo pipefail
cd "$1"
export XDG_CONFIG_HOME="$1/config" XDG_PICTURES_DIR="$1/pictures"
"$2/hamscape" --track Valley.trk --scale integer >/dev/null 2>&1 &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^hamscape' | head -1)
xdotool windowfocus --sync "$wid"
sleep 1
grab() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    ffmpeg -loglevel error -y -f x11grab -video_size "${WIDTH}x${HEIGHT}" -i "$DISPLAY+$X,$Y" \
        -frames:v 1 "$3/$4" </dev/null
}
grab "$@" window-hint.png
xdotool key F1
sleep 0.5
grab "$@" window-keys.png
xdotool key Escape
wait "$pid"
INNER
    xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/window.sh" "$work/run" "$build" "$images"
else
    echo "xvfb-run, xdotool or ffmpeg missing: the window pictures were not made" >&2
fi
echo "pictures written to $images"
