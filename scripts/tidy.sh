#!/usr/bin/env bash
# clang-tidy with the checked-in .clang-tidy over src/ and tools/, from the compile
# commands of a build folder (default build/); exits 1 on any finding.
# usage: scripts/tidy.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: build first" >&2; exit 1; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run-clang-tidy -p "$build" -j "${HAMSCAPE_JOBS:-$(nproc)}" -quiet "$PWD/(src|tools)/" >"$log" 2>&1 || true
if grep -E "(warning|error): " "$log"; then
  echo "clang-tidy found the above" >&2
  exit 1
fi
