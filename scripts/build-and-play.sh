#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it: in a window when there is a
# display, otherwise the first level played headless by the driver (its dump lines
# show what happened). Extra arguments go to quorble.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh
cmake -S . -B out/release -DCMAKE_BUILD_TYPE=Release -DQUORBLE_TESTS=OFF -DQUORBLE_BENCH=OFF
cmake --build out/release --target quorble -j"$(nproc)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QUORBLE_HEADLESS:-}" ]; then
  exec out/release/app/quorble "$@"
fi
echo "build-and-play: no display; playing the first level headless (scripts/play-demo.txt)"
exec out/release/app/quorble --headless --script scripts/play-demo.txt --data-dir "$(mktemp -d)" --seed 1 "$@"
