#!/usr/bin/env bash
# The install into a fresh prefix: the programs, the desktop entry and its
# launcher, the icon and the docs are in place, and the installed programs
# run from PATH as the README shows them.
# usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cmake --install "$build" --prefix "$prefix" > "$prefix/install.log" || fail "cmake --install: $(cat "$prefix/install.log")"
for file in bin/hamscape bin/hamscape-trackgen bin/hamscape-render bin/hamscape-picture \
    bin/hamscape-desktop share/applications/hamscape.desktop \
    share/icons/hicolor/scalable/apps/hamscape.svg share/doc/hamscape/README.md \
    share/doc/hamscape/docs/tracks.md; do
    [ -f "$prefix/$file" ] || fail "$file was not installed"
done
grep -qx 'Exec=hamscape-desktop' "$prefix/share/applications/hamscape.desktop" || fail "the desktop entry does not start the launcher"
grep -qx 'Icon=hamscape' "$prefix/share/applications/hamscape.desktop" || fail "the desktop entry names no icon"
export PATH="$prefix/bin:$PATH"
for program in hamscape hamscape-trackgen hamscape-render; do
    [ "$(command -v $program)" = "$prefix/bin/$program" ] || fail "$program is not the installed one"
    $program --help > /dev/null || fail "$program --help failed"
done
# The installed engine runs in a folder holding RData/, as documented.
work="$prefix/work"
mkdir -p "$work"
hamscape-trackgen --demo "$work/RData" > /dev/null || fail "hamscape-trackgen --demo failed"
(cd "$work" && hamscape --headless --track Valley.trk --frames 2 > /dev/null) || fail "the installed hamscape did not run in a folder holding RData/"
# The launcher makes the demo tracks in the user's data folder on first use.
(XDG_DATA_HOME="$prefix/data" hamscape-desktop --headless --track Valley.trk --frames 2 > /dev/null) ||
    fail "hamscape-desktop did not run"
[ -f "$prefix/data/hamscape/RData/Valley.trk" ] || fail "hamscape-desktop made no demo tracks"
echo "ok"
