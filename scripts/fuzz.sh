#!/usr/bin/env bash
# Builds the fuzz harnesses with clang and libFuzzer (into build-fuzz/) and
# runs each for SECONDS (default 60) on a scratch copy of its seed corpus.
# Whatever crashes or hangs is left as crash-*/timeout-* files in build-fuzz/
# and ends the script with a failure. The harnesses' own output (parser
# diagnostics, usage texts) is dropped; libFuzzer's and the sanitizers' reports
# stay in build-fuzz/fuzz-NAME.log. A run is a hang after 15 s: the largest
# picture the track builder takes (40 million samples) decodes in about 3 s
# under the sanitizers, so the limit leaves room on a slower machine.
# usage: fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
command -v clang++ >/dev/null ||
  { echo "missing clang++: install the Debian package clang (scripts/deps.sh installs it)"; exit 1; }
probe=$(mktemp -d)
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
  > "$probe/probe.cpp"
clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null || {
  rm -rf "$probe"
  echo "missing libFuzzer: install the Debian package libclang-rt-14-dev (scripts/deps.sh installs it)"
  exit 1
}
rm -rf "$probe"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DHAMSCAPE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for source in fuzz/*.cpp; do
  name=${source##*/}
  targets+=(--target "fuzz_${name%.cpp}")
done
cmake --build build-fuzz -j"${HAMSCAPE_JOBS:-$(nproc)}" "${targets[@]}" >/dev/null
status=0
for harness in build-fuzz/fuzz/fuzz_*; do
  name=${harness##*/fuzz_}
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  if (cd build-fuzz && "../$harness" -max_total_time="$seconds" -timeout=15 -rss_limit_mb=4096 -close_fd_mask=3 \
        "corpus/$name" > "fuzz-$name.log" 2>&1); then
    echo "fuzz $name: $(grep -o 'Done [0-9]* runs' "build-fuzz/fuzz-$name.log")"
  else
    echo "fuzz $name: FAILED (see build-fuzz/fuzz-$name.log)"
    tail -20 "build-fuzz/fuzz-$name.log"
    status=1
  fi
done
exit $status
