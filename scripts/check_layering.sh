#!/usr/bin/env bash
# Layering rule: only src/platform/ includes SDL2, POSIX or third-party
# headers; the engine folders and the operating-system stand-ins in
# src/amiga/ reach the machine through the platform's own headers.
# Usage: scripts/check_layering.sh [source folder]; exit 1 and the offending
# lines when the rule is broken.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(SDL[^>]*|png\.h|unistd\.h|fcntl\.h|dirent\.h|pthread\.h|poll\.h|termios\.h|dlfcn\.h|sys/[^>]*|gdal[^>]*|libav[^>]*)>'
bad=$(find "$root/src" -path "$root/src/platform" -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
      xargs -0 grep -nE "$pattern" || true)
if [ -n "$bad" ]; then
    echo "only src/platform/ may include SDL2, POSIX or third-party headers:"
    echo "$bad"
    exit 1
fi
