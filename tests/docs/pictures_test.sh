#!/usr/bin/env bash
# The committed pictures of README.md and docs/ are what
# scripts/make-doc-pictures.sh makes from the current code: the script runs
# into a temporary folder and every picture is compared by its pixels (PNG
# encoders may pack the same pixels differently). After a change that is
# meant to alter them, run the script and commit the pictures.
# usage: pictures_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
source "$source/tests/gui/lib/need.sh"
need xvfb-run:xvfb xdotool:xdotool ffmpeg:ffmpeg pngtopam:netpbm gdal_translate:gdal-bin
made=$(mktemp -d)
trap 'rm -rf "$made"' EXIT
bash "$source/scripts/make-doc-pictures.sh" "$build" "$made" > "$made/log" 2>&1 ||
    { cat "$made/log"; echo "FAIL: scripts/make-doc-pictures.sh failed"; exit 1; }
failed=0
pixels() { pngtopam -alphapam "$1" | md5sum; }
for picture in "$made"/*.png; do
    name=$(basename "$picture")
    committed=$source/docs/images/$name
    if [ ! -f "$committed" ]; then
        echo "docs/images/$name is made by the script but not committed"
        failed=1
    elif [ "$(pixels "$picture")" != "$(pixels "$committed")" ]; then
        echo "docs/images/$name is not what scripts/make-doc-pictures.sh makes"
        failed=1
    fi
done
for committed in "$source"/docs/images/*.png; do
    name=$(basename "$committed")
    [ -f "$made/$name" ] || { echo "docs/images/$name is committed but the script makes no such picture"; failed=1; }
done
[ "$failed" -eq 0 ] || { echo "FAIL: run scripts/make-doc-pictures.sh and commit docs/images"; exit 1; }
echo "ok: $(ls "$made"/*.png | wc -l) pictures as committed"
