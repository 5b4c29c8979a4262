#!/usr/bin/env bash
# Every command shown in README.md and docs/*.md runs as written: each line
# of a code block (fenced, or indented by four spaces) that starts with one of
# our programs or scripts is run, in file order, in one folder holding the
# demo tracks' RData/, small fixture files the commands name, and "build"
# (the build folder), with the installed names of the programs on PATH. A
# command that fails is named by its file and line.
# usage: commands_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
source "$source/tests/gui/lib/need.sh"
need pgmramp:netpbm gdal_translate:gdal-bin timeout:coreutils

# Commands not run, each with its reason: a glob over the command as written.
not_run=(
    "scripts/run.sh*|builds the tree and opens the engine's window"
    "scripts/test.sh*|runs every test, this one among them"
    "scripts/build.sh*|builds the tree this test runs from"
    "scripts/fuzz.sh*|runs each fuzzer for minutes"
    "scripts/web.sh*|builds the browser version, for minutes"
    "scripts/arm64.sh*|cross-builds for arm64, for minutes"
    "scripts/record-replays.sh*|rewrites the committed replays"
    "scripts/make-doc-pictures.sh*|run by the docs.pictures test"
    "cmake --install*|run by the install test, into a temporary prefix"
    "*build/bench/*|a benchmark, run for minutes in a Release build"
    "hamscape replay *|a line of a replay file, not a command"
    "hamscape-render \[options\]*|the synopsis, not a command"
)
# A run of the engine without --headless opens its window.
reason_not_run() {
    local command=$1 entry
    for entry in "${not_run[@]}"; do
        # shellcheck disable=SC2053
        [[ $command == ${entry%%|*} ]] && { echo "${entry#*|}"; return; }
    done
    if [[ $command =~ ^(build/)?hamscape( |$) && $command != *--headless* ]]; then
        echo "opens the engine's window"
    fi
}

# The commands: FILE:LINE<TAB>COMMAND, continuation lines joined.
extract() {
    awk '
        FNR == 1 { fence = 0; pending = "" }
        /^```/ { fence = !fence; next }
        {
            line = $0
            if (!fence && line !~ /^    /) { pending = ""; next }
            sub(/^    /, "", line)
            if (pending != "") { text = text " " line } else {
                if (line !~ /^(build\/|scripts\/|hamscape|cmake |HAMSCAPE_[A-Z_]*=)/) next
                text = line; start = FNR
            }
            if (text ~ /\\$/) { sub(/\\$/, "", text); pending = 1; next }
            pending = ""
            sub(/[ ]+#.*$/, "", text)
            print FILENAME ":" start "\t" text
        }' "$@"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
ln -s "$build" build
mkdir bin
for program in "$build/hamscape" "$build"/tools/*/hamscape-*; do
    [ -x "$program" ] && ln -s "$program" "bin/$(basename "$program")"
done
export PATH="$work/bin:$PATH" XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures"
# Fixtures: the demo tracks, a track B, height and colour pictures, a
# GeoTIFF, a stand-in SRTM tile (1201 x 1201 big-endian samples) and an
# event script.
hamscape-trackgen --demo RData > /dev/null
hamscape-trackgen --style valley --seed 3 --out RData --name B > /dev/null
pgmramp -ellipse 96 96 > dem.pgm
pnmtopng dem.pgm > dem.png
cp dem.png coast.png
pgmramp -lr 96 96 | pgmtoppm '#604020-#a0e060' | pnmtopng > photo.png
gdal_translate -q -of GTiff dem.png dem.tif
head -c $((1201 * 1201 * 2)) /dev/zero | tr '\0' '\1' > N46E007.hgt
printf '1 key down 0x4C\n20 key up 0x4C\n' > drive.txt
ln -s "$source" source

ran=0 skipped=0 failed=0
while IFS=$'\t' read -r where command; do
    reason=$(reason_not_run "$command")
    if [ -n "$reason" ]; then
        echo "not run: $where: $command ($reason)"
        skipped=$((skipped + 1))
        continue
    fi
    # A headless run of the engine takes 40 frames, whatever the command.
    run=$command
    if [[ $run =~ ^(build/)?hamscape\  && $run == *--headless* && $run != *--frames* ]]; then
        run="$run --frames 40"
    fi
    if ! timeout 120 bash -c "$run" > "$work/output" 2>&1 < /dev/null; then
        echo "FAIL: $where: $command"
        sed 's/^/    /' "$work/output" | head -5
        failed=$((failed + 1))
    fi
    ran=$((ran + 1))
done < <(cd "$source" && extract README.md docs/*.md)
echo "$ran commands ran, $skipped not run, $failed failed"
[ "$failed" -eq 0 ]
