#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it: in a window when there is a
# display, otherwise the first level played headless by the driver, as a new player
# would (the guide, strokes of the hammer, the word, the reward, the next level), with
# a short line of the game's state after each step. Extra arguments go to quorble.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh
cmake -S . -B out/release -DCMAKE_BUILD_TYPE=Release -DQUORBLE_TESTS=OFF -DQUORBLE_BENCH=OFF
cmake --build out/release --target quorble -j"$(nproc)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QUORBLE_HEADLESS:-}" ]; then
  exec out/release/app/quorble "$@"
fi

# Ten rounds of short strokes that tilt the view up and down and pan the aim to either
# side, sweeping the strikes over the object while it turns.
demo_script() {
  printf 'frames 30\ntap start\n'
  local round part i
  for round in 1 2 3 4 5 6 7 8 9 10; do
    for part in "0 2 5:7" "-2 0 5:3" "0 -2 5:14" "2 0 5:6" "0 2 5:7" "-2 0 5:3"; do
      for ((i = 0; i < ${part#*:}; i++)); do echo "drag ${part%:*}"; done
    done
  done
  printf 'wait 4\ndump\nsolve\nwait 5\ndump\ntap continue\nframes 60\ndump\nquit\n'
}

echo "build-and-play: no display; playing the first level headless"
data="$(mktemp -d)"
demo_script | out/release/app/quorble --headless --script - --data-dir "$data" --seed 1 "$@" |
  jq -c '{level_caption, word, answer, restored, window, end_window, money}'
echo "build-and-play: done; the run's saved state and log are in $data"
