#!/usr/bin/env bash
# Writes the built-in demo tracks and the shared files into a track folder
# (default RData/) unless they are there already.
# usage: make-demo-tracks.sh BUILD_DIR [RDATA_DIR]
set -euo pipefail
build=${1:-build}
rdata=${2:-RData}
[ -f "$rdata/.demo-tracks" ] && exit 0
if [ ! -x "$build/tools/trackgen/hamscape-trackgen" ]; then
  echo "hamscape-trackgen is not built yet" >&2
  exit 1
fi
"$build/tools/trackgen/hamscape-trackgen" --demo "$rdata"
touch "$rdata/.demo-tracks"
