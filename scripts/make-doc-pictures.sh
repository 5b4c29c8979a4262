#!/usr/bin/env bash
# Makes every picture in README.md and docs/ from the current code, into
# docs/images/: the builder's maps and previews, the skies, the car and the
# scenery sprites from the demo tracks, the engine's own frames
# (hamscape-render), and the window with its key overlay under Xvfb.
# usage: scripts/make-doc-pictures.sh [BUILD_DIR]   (after scripts/build.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
images=$root/docs/images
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
    cp -r "$work/RData" "$work/run-RData"
    mkdir -p "$work/run" && mv "$work/run-RData" "$work/run/RData"
    xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/window.sh" "$work/run" "$build" "$images"
else
    echo "xvfb-run, xdotool or ffmpeg missing: the window pictures were not made" >&2
fi
echo "pictures written to $images"
