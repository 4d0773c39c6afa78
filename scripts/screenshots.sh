#!/usr/bin/env bash
# Plays through every screen headless with the real renderer (offscreen GL, no display
# needed) and saves a picture of each into docs/screenshots/: the menu, play with the
# crumpled object, letters typed, the end-of-level window, settings, the store and a
# rewarded ad. Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-out/release}"
out="${2:-docs/screenshots}"
if [ ! -x "$build/app/quorble" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORBLE_TESTS=OFF -DQUORBLE_BENCH=OFF
  cmake --build "$build" --target quorble -j"$(nproc)"
fi

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"

# One run, one fresh install, a fixed seed: the same pictures every time.
"$build/app/quorble" --headless --render --seed 1 --network on \
  --data-dir "$data" --screenshot-dir "$out" --script - <<'SCRIPT'
frames 30
screenshot 01-menu
tap start
frames 20
hold 40
frames 10
screenshot 02-playing
tap key #0
frames 4
tap key #1
frames 4
screenshot 03-letters
tap answer
frames 2
tap answer
frames 2
hold 200
solve
wait 5
screenshot 04-end-window
tap continue
frames 60
tap settings
frames 40
screenshot 05-settings
tap settings-close
frames 10
tap store
frames 60
screenshot 06-store
tap store-close
frames 40
ads fill
tap lamp
frames 3
tap lamp
frames 10
screenshot 07-ad
frames 600
quit
SCRIPT

echo "screenshots: written to $out:"
ls -1 "$out"/*.png
