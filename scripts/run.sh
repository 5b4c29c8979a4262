#!/usr/bin/env bash
# Builds everything (installing missing packages), makes the demo tracks in
# RData/ on first use, and starts the engine there. Arguments go to hamscape.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build
scripts/make-demo-tracks.sh build RData
exec build/hamscape "$@"
