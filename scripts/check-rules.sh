#!/usr/bin/env bash
# The layering rules, checked rather than remembered:
#  1. only src/platform/ includes SDL2, POSIX or third-party headers; the
#     engine folders and the operating-system stand-ins in src/amiga/ reach
#     the machine through the platform's own headers;
#  2. no engine folder includes a src/platform/ header (only the stand-ins in
#     src/amiga/ call the platform);
#  3. no lower engine folder reaches up into a higher one (the table below).
# Usage: scripts/check-rules.sh [source root]; prints every offending line
# and exits 1 when a rule is broken.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root/src"
engine_folders='colour display engine enhanced game input objects render system track vehicles'
failed=0

# Prints the include lines of the given folder's files that match the pattern,
# less the lines listed as known exceptions.
offenders() { # folder pattern
    grep -HE "$2" "$1"/*.cpp "$1"/*.h 2>/dev/null | grep -vxFf <(printf '%s\n' "${exceptions[@]}") || true
}
report() { # rule text, offending lines
    if [ -n "$2" ]; then
        echo "$1:"
        echo "$2"
        failed=1
    fi
}

# Known exceptions, one "file:include line" a line as grep prints it; each
# states why it stands. Remove an entry when its include goes. None today.
exceptions=()

system_headers='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(SDL[^>]*|png\.h|unistd\.h|fcntl\.h|dirent\.h|pthread\.h|poll\.h|termios\.h|dlfcn\.h|sys/[^>]*|gdal[^>]*|libav[^>]*)>'
for folder in $engine_folders amiga; do
    report "only src/platform/ may include SDL2, POSIX or third-party headers" "$(offenders "$folder" "$system_headers")"
done

for folder in $engine_folders; do
    report "engine folders include no platform header" "$(offenders "$folder" '#[[:space:]]*include[[:space:]]*"platform/')"
done

# Folder and the engine folders above it that it must not include.
reaches_up=(
    'enhanced engine'
    'game engine enhanced'
    'colour engine enhanced game'
    'display engine enhanced game input objects render track vehicles colour'
    'input engine enhanced game'
    'objects engine enhanced game'
    'render engine enhanced game'
    'system engine enhanced game input display render track objects vehicles colour'
    'track engine enhanced game objects render vehicles colour input'
    'vehicles engine enhanced game'
)
for entry in "${reaches_up[@]}"; do
    read -r folder above <<<"$entry"
    pattern="#[[:space:]]*include[[:space:]]*\"($(echo $above | tr ' ' '|'))/"
    report "src/$folder/ reaches up into a higher folder" "$(offenders "$folder" "$pattern")"
done
exit $failed
