#!/usr/bin/env bash
# Configures and builds hamscape (Release) into build/, or into the folder
# given as the first argument with the remaining arguments passed to cmake.
# HAMSCAPE_JOBS limits the parallel jobs (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$dir" -j"${HAMSCAPE_JOBS:-$(nproc)}"
