#!/usr/bin/env bash
# Builds the browser game into out/web-game/: index.html and sw.js, the game's files
# under content-hashed names, the web app manifest and its icons, the models of the
# levels after the first and the sound clips of a level's end (fetched once the menu is
# up), and a .gz and .br copy beside each file. The bake assets and sound clips are made
# by native tools, so those two targets are built natively first (out/web-native); the
# game itself is built with emscripten (out/web-build) and packages the content with the
# first level's model.
# web/make-site.mjs writes the site. Serve out/web-game over http (the page cannot load
# its files from file://), for example:
#   python3 -m http.server --bind 127.0.0.1 --directory out/web-game 8080
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${QUORBLE_JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs

if [ -z "${QUORBLE_SKIP_SETUP:-}" ]; then
  bash scripts/setup-deps.sh
fi

echo "build-web: native tools (bake assets, sound clips)"
cmake -S . -B out/web-native -DCMAKE_BUILD_TYPE=Release -DQUORBLE_TESTS=OFF -DQUORBLE_BENCH=OFF >/dev/null
cmake --build out/web-native --target bake_models quorble_sounds -j"$jobs"

# The first package holds what the menu and the first level need; the other levels'
# models are named in its bake/late.json and served as files of their own.
stage=out/web-stage
rm -rf "$stage"
mkdir -p "$stage/content/bake" "$stage/late" "$stage/icons"
cp -r out/web-native/content/sounds "$stage/content/sounds"
# The clips that play only at a level's end come after the menu is up too: named in
# the first package's sounds/late.json, served as files of their own.
mkdir -p "$stage/late-sounds"
jq -r '.[] | select(.type == "Victoty" or .type == "Fail") | .file' content/sounds.json | while read -r clip; do
  mv "$stage/content/sounds/$clip" "$stage/late-sounds/"
  echo "$clip"
done | jq -R . | jq -s . >"$stage/content/sounds/late.json"
first=$(jq -er '.[0].model' content/levels.json)
[ -f "out/web-native/content/bake/$first.bake" ] || { echo "build-web: no bake asset for the first level's model '$first'" >&2; exit 1; }
cp "out/web-native/content/bake/$first.bake" "$stage/content/bake/"
# In level order, so the next level's model lands first; a baked model that no level
# uses is not shipped (a level naming a model without an asset fails at the start).
jq -r '.[].model' content/levels.json | awk -v first="$first" '!seen[$0]++ && $0 != first' | while read -r name; do
  if [ -f "out/web-native/content/bake/$name.bake" ]; then
    cp "out/web-native/content/bake/$name.bake" "$stage/late/"
    echo "$name"
  fi
done | jq -R . | jq -s . >"$stage/content/bake/late.json"

# The icons: the first level's sky with the title's Q in the game's font. The plain icon
# is a rounded tile; the maskable one fills its square and keeps the letter inside the
# middle 80 % that every launcher's mask leaves. Drawn at 8 bits a channel, then cut to
# a 256-colour palette (with alpha) by pngquant, whose dithering keeps the sky's gradient
# smooth at a quarter of the bytes.
font=content/fonts/Fredoka-Bold.ttf
sky=(-size 512x512 gradient:'#A08CFF-#FFC09F')
letter=(-font "$font" -fill white -gravity center)
icons="$stage/icons"
convert "${sky[@]}" \( -size 512x512 xc:none -fill white -draw "roundrectangle 0,0 511,511 112,112" \) \
  -compose DstIn -composite -compose Over "${letter[@]}" -pointsize 360 -annotate +0+12 Q -depth 8 "$icons/icon-512.png"
convert "${sky[@]}" "${letter[@]}" -pointsize 270 -annotate +0+9 Q -depth 8 "$icons/icon-maskable-512.png"
convert "$icons/icon-512.png" -resize 192x192 -depth 8 "$icons/icon-192.png"
convert "$icons/icon-maskable-512.png" -resize 180x180 -depth 8 "$icons/apple-touch-icon.png"
pngquant --quality 90-100 --speed 1 --strip --force --ext .png -- "$icons"/*.png

echo "build-web: the game with emscripten"
emcmake cmake -S . -B out/web-build -DCMAKE_BUILD_TYPE=Release -DQUORBLE_WEB_GAME=ON -DQUORBLE_TESTS=OFF \
  -DQB_NATIVE_CONTENT_DIR="$PWD/$stage/content" >/dev/null
cmake --build out/web-build --target quorble_web -j"$jobs"

node web/make-site.mjs --build out/web-build/app --late-dir "$stage/late" --late-list "$stage/content/bake/late.json" \
  --late-sounds-dir "$stage/late-sounds" --late-sounds-list "$stage/content/sounds/late.json" \
  --icons "$stage/icons" --out out/web-game
echo "build-web: the page is in out/web-game ($(du -sh out/web-game | cut -f1) with the compressed copies)"
