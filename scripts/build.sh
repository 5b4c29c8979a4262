#!/usr/bin/env bash
# Configures and builds hamscape (Release) into build/, or into the folder
# given as the first argument with the remaining arguments passed to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
