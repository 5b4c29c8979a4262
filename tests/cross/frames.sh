#!/usr/bin/env bash
# Every frame of the replay suite, and of enhanced drives recorded now by the
# native program (1280x720 on 1 and 4 threads), played by the native program
# and by another build's program (a cross build under its emulator): the PNG
# of every frame must be the same bytes. Nothing is compared with stored
# hashes, so the proof holds whatever the pictures of the tree are.
# usage: frames.sh NATIVE_BUILD OTHER_PROGRAM [WORK_DIR]
#   OTHER_PROGRAM: a command that runs the other program (e.g. a wrapper
#   that runs it under qemu-aarch64-static).
set -euo pipefail
native_build=$(realpath "$1")
other=$(realpath "$2")
work=${3:-$(mktemp -d)}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
native=$native_build/hamscape
mkdir -p "$work"
work=$(realpath "$work")
cd "$work"
bash "$source_dir/scripts/make-demo-tracks.sh" "$native_build" RData >/dev/null

replays=()
for r in "$source_dir"/tests/replay/suite/*.replay; do replays+=("$r"); done
# Enhanced drives, recorded here from the suite's event scripts.
for input in "$source_dir"/tests/replay/suite/drive.input "$source_dir"/tests/replay/suite/fly.input; do
  track=$(head -1 "$input" | awk '{print $3}')
  name=$(basename "$input" .input)
  for threads in 1 4; do
    out=$work/enhanced-$name-t$threads.replay
    "$native" --headless --track "$track" --input "$input" --enhanced --render 1280x720 \
      --threads "$threads" --record "$out" >/dev/null
    replays+=("$out")
  done
done

failed=0 passed=0
for r in "${replays[@]}"; do
  name=$(basename "$r" .replay)
  rm -rf "shots-native-$name" "shots-other-$name"
  mkdir -p "shots-native-$name" "shots-other-$name"
  "$native" --headless --play "$r" --shot-every 1 --shot-dir "shots-native-$name" >/dev/null
  "$other" --headless --play "$r" --shot-every 1 --shot-dir "shots-other-$name" >/dev/null
  frames=$(ls "shots-native-$name" | wc -l)
  if [ "$frames" -gt 0 ] && diff -r -q "shots-native-$name" "shots-other-$name" >/dev/null; then
    echo "same: $name ($frames frames)"
    passed=$((passed + 1))
  else
    echo "DIFFERENT: $name ($frames native frames)"
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
