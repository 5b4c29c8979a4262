#!/bin/sh
# Starts hamscape from the desktop entry: it runs in a folder that holds
# RData/, here the user's data folder for hamscape, whose demo tracks are
# made on first use. Arguments go to hamscape.
set -eu
folder="${XDG_DATA_HOME:-$HOME/.local/share}/hamscape"
if [ ! -d "$folder/RData" ]; then
    mkdir -p "$folder"
    hamscape-trackgen --demo "$folder/RData" > /dev/null
fi
cd "$folder"
exec hamscape "$@"
