#!/usr/bin/env bash
# Builds everything (installing missing packages) and runs every test: unit,
# replay, window (under Xvfb) and fuzz smoke tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build
ctest --test-dir build --output-on-failure -j"${HAMSCAPE_JOBS:-$(nproc)}" "$@"
