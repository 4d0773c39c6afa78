#!/usr/bin/env bash
# Builds the browser game into out/web-game/ (index.html, quorble_web.js, .wasm, .data).
# The bake assets and sound clips are made by native tools, so those two targets are
# built natively first (out/web-native); the game itself is built with emscripten
# (out/web-build) and packages them with the content folder. Serve out/web-game over
# http (the page cannot load its files from file://), for example:
#   python3 -m http.server --bind 127.0.0.1 --directory out/web-game 8080
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
export NODE_PATH=/usr/share/nodejs

if [ -z "${QUORBLE_SKIP_SETUP:-}" ]; then
  bash scripts/setup-deps.sh
fi

echo "build-web: native tools (bake assets, sound clips)"
cmake -S . -B out/web-native -DCMAKE_BUILD_TYPE=Release -DQUORBLE_TESTS=OFF -DQUORBLE_BENCH=OFF >/dev/null
cmake --build out/web-native --target bake_models quorble_sounds -j"$jobs"

echo "build-web: the game with emscripten"
emcmake cmake -S . -B out/web-build -DCMAKE_BUILD_TYPE=Release -DQUORBLE_WEB_GAME=ON -DQUORBLE_TESTS=OFF \
  -DQB_NATIVE_CONTENT_DIR="$PWD/out/web-native/content" >/dev/null
cmake --build out/web-build --target quorble_web -j"$jobs"

rm -rf out/web-game
mkdir -p out/web-game
for f in index.html quorble_web.js quorble_web.wasm quorble_web.data; do
  cp "out/web-build/app/$f" out/web-game/
done
echo "build-web: the page is in out/web-game ($(du -sh out/web-game | cut -f1))"
