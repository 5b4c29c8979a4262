#!/usr/bin/env bash
# The arm64 Linux build: cross-compiled with Debian's aarch64 compiler into
# build-arm64/ (headless only: no SDL2, FFmpeg or GDAL), then its unit tests
# and replay tests run under qemu-aarch64-static. The replay tests' demo
# tracks come from the native track builder of build/ (built when missing):
# tracks are data, the same bytes on every machine.
# Last, every frame of the replay suite and of enhanced drives, played natively
# and under qemu, must be the same bytes (tests/cross/frames.sh).
# usage: arm64.sh [CTEST_ARGS...]   (default: every unit and replay test)
# HAMSCAPE_JOBS limits the parallel jobs. HAMSCAPE_ARM64_LEAN=1 (CI) leaves
# out the slowest engine tests under qemu (the render workers' and the voxel
# paths' comparisons, the enhanced high flights), which the frame comparison
# and the native run cover.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${HAMSCAPE_JOBS:-$(nproc)}

bash scripts/deps.sh g++-aarch64-linux-gnu qemu-user-static libstdc++6:arm64 libgtest-dev:arm64 \
  libpng-dev:arm64 zlib1g-dev:arm64

# The native track builder, for the demo tracks.
trackgen=$PWD/build/tools/trackgen/hamscape-trackgen
[ -x "$trackgen" ] || { scripts/deps.sh && scripts/build.sh build; }

# The replay tests start the program as a command: through the emulator.
mkdir -p build-arm64
cat > build-arm64/hamscape-qemu <<WRAP
#!/bin/sh
exec qemu-aarch64-static "$PWD/build-arm64/hamscape" "\$@"
WRAP
cat > build-arm64/hamscape-render-qemu <<WRAP
#!/bin/sh
exec qemu-aarch64-static "$PWD/build-arm64/tools/render/hamscape-render" "\$@"
WRAP
chmod +x build-arm64/hamscape-qemu build-arm64/hamscape-render-qemu

cmake -S . -B build-arm64 -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" -DHAMSCAPE_HEADLESS_ONLY=ON \
  -DHAMSCAPE_TRACKGEN="$trackgen" -DHAMSCAPE_RUN_PROGRAM="$PWD/build-arm64/hamscape-qemu" \
  -DHAMSCAPE_RUN_RENDER="$PWD/build-arm64/hamscape-render-qemu" >/dev/null
cmake --build build-arm64 -j"$jobs"
aarch64-linux-gnu-readelf -h build-arm64/hamscape | grep -q AArch64 || { echo "build-arm64/hamscape is not an arm64 program"; exit 1; }
if [ $# -eq 0 ]; then
  set -- -L 'unit|replay'
fi
# A headless-only build writes no videos: those tests skip themselves.
skip=()
[ "${HAMSCAPE_ARM64_LEAN:-0}" = 1 ] && skip=(-E 'RenderWorkers\.|DrawVoxelPaths\.|EnhancedFlight\.')
ctest --test-dir build-arm64 --output-on-failure -j"$jobs" "${skip[@]}" "$@"
bash tests/cross/frames.sh build build-arm64/hamscape-qemu build-arm64/frames
