#!/usr/bin/env bash
# The layering rules, checked rather than remembered:
#  1. only src/platform/ includes SDL2, POSIX or third-party headers; the
#     engine folders and the operating-system stand-ins in src/amiga/ reach
#     the machine through the platform's own headers;
#  2. no engine folder includes a src/platform/ header (only the stand-ins in
#     src/amiga/ call the platform);
#  3. no folder reaches up into a higher one by an include (the folder order
#     is the table in HACKING.md);
#  4. with a build folder: no folder reaches up at link time either (nm over
#     the engine library's object files: a symbol defined in one folder and
#     used in a higher one);
#  5. a banner's DEPENDENCIES name what its file includes (see below).
# Usage: scripts/check-rules.sh [source root [build folder]]; prints every
# offending line and exits 1 when a rule is broken.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
build=${2:+$(cd "$2" && pwd)}
cd "$root/src"
# The folder order, top to bottom, from HACKING.md's table.
mapfile -t order < <(sed -n '/<!-- folder order: top -->/,/<!-- folder order: bottom -->/p' \
    "$root/HACKING.md" | sed -n 's/^| `\([a-z_]*\)` |.*/\1/p')
[ "${#order[@]}" -gt 2 ] || { echo "no folder order in $root/HACKING.md"; exit 1; }
engine_folders=$(printf '%s\n' "${order[@]}" | grep -vxE 'amiga|platform' | tr '\n' ' ')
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
# states why it stands. Remove an entry when its include goes.
exceptions=(
    # The program's entry point stands above every folder: it reads the
    # options, chooses the enhanced mode's sizes and workers, runs the engine
    # and prints the stand-ins' fault.
    'platform/startup.cpp:#include "amiga/fault.h"'
    'platform/startup.cpp:#include "engine/main.h"'
    'platform/startup.cpp:#include "render/enhanced.h"'
    'platform/startup.cpp:#include "render/workers.h"'
    'platform/startup.cpp:#include "render/zbuffer.h"'
    # --quiet installs its own report of the object text (its faults still go
    # to the engine's ErrorRequest).
    'platform/startup.cpp:#include "objects/object_text.h"'
    'platform/startup.cpp:#include "system/system.h"'
    'platform/startup.cpp:#include "game/time_trial.h"'
)
# The stand-in headers the platform may include: plain types, the posting of
# the window's events, the sound channels' record (audio.h), the time trial's
# records (laps.h) and the one escape of echoed words (printable.h, header
# only).
platform_may_include='exec|graphics|raw_keys|big_endian|window_events|audio|laps|printable'

system_headers='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(SDL[^>]*|png\.h|unistd\.h|fcntl\.h|dirent\.h|pthread\.h|poll\.h|termios\.h|dlfcn\.h|sys/[^>]*|gdal[^>]*|libav[^>]*)>'
for folder in $engine_folders amiga; do
    report "only src/platform/ may include SDL2, POSIX or third-party headers" "$(offenders "$folder" "$system_headers")"
done

for folder in $engine_folders; do
    report "engine folders include no platform header" "$(offenders "$folder" '#[[:space:]]*include[[:space:]]*"platform/')"
done

# No folder includes a folder above it.
for ((i = 1; i < ${#order[@]}; i++)); do
    folder=${order[i]}
    above=$(printf '%s|' "${order[@]:0:i}")
    pattern="#[[:space:]]*include[[:space:]]*\"(${above%|})/"
    report "src/$folder/ reaches up into a higher folder" \
        "$(offenders "$folder" "$pattern" | grep -vE "^platform/.*\"amiga/($platform_may_include)\.h\"" || true)"
done

# A file whose banner has a DEPENDENCIES line names there (from that line to
# the end of the banner) every project header it includes, by base name: all
# but its own header and exec.h, the stand-ins' types that nearly every file
# includes.
unnamed=""
for file in */*.cpp */*.h; do
    dependencies=$(awk '/DEPENDENCIES:/ {on = 1} on && !/^\/\// {exit} on' "$file")
    [ -n "$dependencies" ] || continue
    own=$(basename "${file%.*}").h
    for header in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file"); do
        name=$(basename "$header")
        [ "$name" != "$own" ] && [ "$name" != exec.h ] || continue
        grep -qE "(^|[^A-Za-z0-9_])${name//./\\.}([^A-Za-z0-9_]|\$)" <<<"$dependencies" ||
            unnamed+="$file: $header"$'\n'
    done
done
report "a banner's DEPENDENCIES leave out a header its file includes" "${unnamed%$'\n'}"

# The link graph: every symbol an object file of the engine library uses,
# with the folder that defines it. A use from a lower folder of a symbol a
# higher one defines reaches up. The platform reaches the stand-ins only to
# post the window's events (window_events.h). Known exceptions, one
# "folder symbol-pattern" a line with its reason; remove an entry when its
# edge goes.
link_exceptions=(
    # The back-ends, the controllers and the replay deliver the window's events.
    'platform HostIntuition_Post'
)
if [ -n "$build" ]; then
    objects="$build/CMakeFiles/hamscape_engine.dir/src"
    [ -d "$objects" ] || { echo "no engine library objects in $objects"; exit 1; }
    # The object files of the sources there are (a moved source leaves its old one).
    mapfile -t object_files < <(for o in "$objects"/*/*.o; do
        [ -f "$root/src/$(basename "$(dirname "$o")")/$(basename "$o" .o)" ] && echo "$o"
    done)
    rank() { # folder
        local i
        for i in "${!order[@]}"; do [ "${order[i]}" = "$1" ] && { echo "$i"; return; }; done
        echo "folder $1 is not in HACKING.md's folder order" >&2
        echo -1
    }
    declare -A defined_in
    while read -r symbol folder; do defined_in[$symbol]=$folder; done < <(
        for o in "${object_files[@]}"; do
            folder=$(basename "$(dirname "$o")")
            nm --defined-only -g "$o" | awk -v f="$folder" '$2 ~ /^[TDBR]$/ {print $3, f}'
        done)
    upward=""
    for o in "${object_files[@]}"; do
        user=$(basename "$(dirname "$o")")
        file="$user/$(basename "$o" .o)"
        for symbol in $(nm -u "$o" | awk '{print $2}'); do
            owner=${defined_in[$symbol]:-}
            [ -n "$owner" ] && [ "$owner" != "$user" ] || continue
            [ "$(rank "$owner")" -lt "$(rank "$user")" ] || continue
            name=$(echo "$symbol" | c++filt)
            allowed=0
            for entry in "${link_exceptions[@]}"; do
                read -r folder pattern <<<"$entry"
                [ "$folder" = "$user" ] && [[ $name == "$pattern"* ]] && allowed=1
            done
            [ $allowed = 1 ] || upward+="$file uses $name (src/$owner/)"$'\n'
        done
    done
    report "a folder reaches up at link time" "${upward%$'\n'}"
fi
exit $failed
