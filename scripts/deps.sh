#!/usr/bin/env bash
# Installs the Debian packages hamscape needs to build, run and test, when any
# of them is missing: everything the tests, scripts/ and .ci/run call, on a
# fresh Debian 12. Uses sudo when not run as root.
# usage: deps.sh              every package below
#        deps.sh PACKAGE...   only those (scripts/arm64.sh, scripts/web.sh); a
#                             name with an architecture (libpng-dev:arm64)
#                             adds that architecture to dpkg's first
set -euo pipefail

packages=(
  # building (gcc's ASan and UBSan come with build-essential)
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libpng-dev fonts-dejavu-core
  libgdal-dev gdal-bin
  libgtest-dev libbenchmark-dev
  # --video: FFmpeg's libraries (H.264 and VP9 encoders come with libavcodec59);
  # ffmpeg for ffprobe in the video tests
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg
  # fuzzing (scripts/fuzz.sh): clang, libFuzzer and the sanitizers' runtimes;
  # llvm-symbolizer (package llvm) for readable sanitizer reports
  clang libclang-rt-14-dev llvm
  # the formatting and clang-tidy checks in .ci/run (scripts/tidy.sh)
  clang-format clang-tidy
  # window tests: the X server and its cookie, key and mouse input, window
  # dumps (xwd in x11-apps) and picture tools (netpbm: xwdtopnm, pnmnorm,
  # ppmhist, pngtopnm, pnmcut, ilbmtoppm)
  xvfb xauth xdotool x11-apps netpbm
  # a window manager with title bars, for the window's remembered place
  openbox
  # Mesa's software GL driver, which .ci/run preloads for the ASan window tests
  libgl1-mesa-dri
  # the browser build (scripts/web.sh) and its tests in headless Chromium (tests/web)
  emscripten chromium
  # the arm64 cross build and its emulator (scripts/arm64.sh adds the arm64
  # architecture and its libraries: libstdc++6, libgtest-dev, libpng-dev, zlib1g-dev)
  g++-aarch64-linux-gnu qemu-user-static
)
# Node.js and npm for the browser tests, unless a Node.js with npm is there.
command -v npm >/dev/null || packages+=(nodejs npm)
# Only the packages named, for the scripts that need a few.
if [ $# -gt 0 ]; then packages=("$@"); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
for arch in $(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*:\(.*\)$/\1/p' | sort -u); do
  dpkg --print-foreign-architectures | grep -qx "$arch" || $sudo dpkg --add-architecture "$arch"
done
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
