#!/usr/bin/env bash
# Re-records the replay regression suite (tests/replay/suite): each NAME.input
# is recorded afresh into NAME.replay on the demo tracks of this build, and the
# hash of every 25th frame it shows goes into NAME.frames. Use it only after
# looking at the frames: they are kept in KEEP_DIR (default
# build/replay-suite-frames/suite-NAME/frame-NNNNNN.png).
# usage: scripts/record-replays.sh [BUILD_DIR] [KEEP_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
keep=${2:-$build/replay-suite-frames}
rm -rf "$keep"
mkdir -p "$keep"
HAMSCAPE_RERECORD=1 HAMSCAPE_KEEP_SHOTS="$keep" \
  "$build/tests/hamscape_replay_tests" --gtest_filter='Replays.SuiteShowsTheRecordedPictures'
echo "frames kept in $keep; look at them before committing tests/replay/suite"
