#!/usr/bin/env bash
# Writes the built-in demo tracks and the shared files into a track folder
# (default RData/). Does nothing when they were written by this very build
# of hamscape-trackgen already, so it is cheap to call before every run; the
# builder is deterministic, so a rebuild writes the same bytes.
# usage: make-demo-tracks.sh BUILD_DIR [RDATA_DIR]
set -euo pipefail
build=${1:-build}
rdata=${2:-RData}
trackgen="$build/tools/trackgen/hamscape-trackgen"
marker="$rdata/.demo-tracks"
if [ ! -x "$trackgen" ]; then
  echo "hamscape-trackgen is not built yet" >&2
  exit 1
fi
[ -f "$marker" ] && [ "$marker" -nt "$trackgen" ] && exit 0
"$trackgen" --demo "$rdata"
touch "$marker"
