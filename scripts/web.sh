#!/usr/bin/env bash
# The browser's build: installs the Debian packages it needs (emscripten,
# and the native build for the demo tracks), builds the program with
# Emscripten into build-web/: index.html, hamscape.js and .wasm (one thread),
# hamscape-mt.js, .wasm and .worker.js (threads, for the enhanced mode on a
# cross-origin isolated page), and the demo tracks as preloaded data
# (hamscape.data, hamscape-data.js).
# usage: web.sh               build
#        web.sh serve [PORT]  serve build-web/ on 127.0.0.1 (default port 8080)
#                             with the cross-origin isolation headers
# HAMSCAPE_JOBS limits the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build-web

if [ "${1:-}" = serve ]; then
  exec node web/serve.mjs "$out" "${2:-8080}"
fi

jobs=${HAMSCAPE_JOBS:-$(nproc)}
bash scripts/deps.sh emscripten nodejs

# The demo tracks come from the native track builder.
trackgen=$PWD/build/tools/trackgen/hamscape-trackgen
[ -x "$trackgen" ] || { scripts/deps.sh && scripts/build.sh build; }

# Debian's Emscripten keeps its cache frozen, and its system libraries for
# threads are not built yet: a private copy of the cache, unfrozen, where
# Emscripten builds them from its own sources (once). Debian's node modules
# are in /usr/share/nodejs.
mkdir -p "$out"
cache=$out/emscripten-cache
if [ ! -d "$cache" ]; then
  cp -a /usr/share/emscripten/cache "$cache.tmp"
  mv "$cache.tmp" "$cache"
fi
sed -e "s|^FROZEN_CACHE = .*|FROZEN_CACHE = False|" /usr/share/emscripten/.emscripten > "$out/emscripten.config"
printf "\nCACHE = '%s'\n" "$cache" >> "$out/emscripten.config"
export EM_CONFIG=$out/emscripten.config
export NODE_PATH=/usr/share/nodejs

for variant in st mt; do
  threads=OFF
  [ $variant = mt ] && threads=ON
  emcmake cmake -S . -B "$out/$variant" -DCMAKE_BUILD_TYPE=Release -DHAMSCAPE_WEB_THREADS=$threads >/dev/null
  cmake --build "$out/$variant" -j"$jobs"
done
cp "$out"/st/hamscape.js "$out"/st/hamscape.wasm "$out"/
cp "$out"/mt/hamscape-mt.js "$out"/mt/hamscape-mt.wasm "$out"/mt/hamscape-mt.worker.js "$out"/

# The demo tracks, preloaded as RData/.
rm -rf "$out/data" && mkdir -p "$out/data"
bash scripts/make-demo-tracks.sh build "$out/data/RData" >/dev/null
rm -f "$out/data/RData/.demo-tracks"
python3 /usr/share/emscripten/tools/file_packager.py "$out/hamscape.data" \
  --preload "$out/data/RData@/RData" --js-output="$out/hamscape-data.js" >/dev/null

cp web/index.html web/page.js web/page.css "$out"/
echo "built $out (index.html); serve it with: scripts/web.sh serve"
