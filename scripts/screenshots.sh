#!/usr/bin/env bash
# Plays through every screen headless with the real renderer (offscreen GL, no display
# needed) and saves a picture of each into docs/screenshots/: the menu, play with the
# crumpled object, letters typed, the end-of-level window, settings, the store, a
# rewarded ad, and the keyboard's focus ring with the settings for access; then the menu,
# play and settings in Spanish, upright and on its side.
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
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

run() {
  "$build/app/quorble" --headless --seed 1 --network on --data-dir "$1" "${@:2}"
}

# The first level's word, so that the letters typed for the picture are right ones.
word="$(printf 'frames 30\ntap start\nframes 5\ndump\nkill\n' | run "$data/peek" --script - | jq -r '.word // empty' | tail -n 1)"
first="${word:0:1}"
second="${word:1:1}"

# Short strokes tilting the view up and down, sweeping the strikes over the object: 16
# rounds of them restore about two thirds of the first level's object, past the point
# where its keys come up (about 12 rounds).
strokes=""
for _ in $(seq 16); do
  for _ in 1 2 3 4 5 6 7; do strokes+=$'drag 0 2 5\n'; done
  for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14; do strokes+=$'drag 0 -2 5\n'; done
  for _ in 1 2 3 4 5 6 7; do strokes+=$'drag 0 2 5\n'; done
done

# One run, one fresh install, a fixed seed: the same pictures every time. Its two dumps
# say whether the keys and the end window were up when their pictures were taken.
run "$data/play" --render --screenshot-dir "$out" --script - >"$data/dumps" <<SCRIPT
frames 30
screenshot 01-menu
tap start
frames 20
# The first strike lands on the finger's 17th frame: seven frames on, its dust and chips
# are in flight.
hold 24
screenshot 02-playing
${strokes}wait 4
tap key ${first:-A}
frames 4
tap key ${second:-B}
frames 4
screenshot 03-letters
dump
solve
wait 5
screenshot 04-end-window
dump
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
ads fill
tap store-reward
frames 5
screenshot 07-ad
frames 900
quit
SCRIPT

# The level map of a returning player five levels on: the first and fourth won at once
# (doubled), the second with the lamp, the third skipped, the fifth after some hammering;
# upright, then on a phone on its side with a notch's insets.
printf 'frames 2\ntap start\nquit\n' | run "$data/map" --script - >/dev/null
run "$data/map" --render --screenshot-dir "$out" --script - >"$data/map-dumps" <<SCRIPT
tap start
solve
wait 5
tap continue
wait 1
tap start
tap lamp
solve
wait 5
tap continue
wait 1
tap start
key tab
wait 4
tap continue
wait 1
tap start
solve
wait 5
tap continue
wait 1
tap start
${strokes}solve
wait 5
tap continue
wait 1
tap levels
frames 30
dump
screenshot 08-level-map
tap map-close
screen 844 390
insets 0 47 21 47
frames 10
tap levels
frames 30
screenshot 09-level-map-landscape
quit
SCRIPT
if ! jq -se '.[0].window == "levels"' "$data/map-dumps" >/dev/null; then
  echo "screenshots: the level map did not open" >&2
  exit 1
fi

if ! jq -se '.[0].letters_ui == true and .[1].window != null and .[1].end_window != null' "$data/dumps" >/dev/null; then
  echo "screenshots: the play did not reach the keys and the end window (the strokes restore too little?):" >&2
  jq -c '{restored, letters_ui, window}' "$data/dumps" >&2
  exit 1
fi
# The switches for players who use keys, cannot hold or want quiet: the menu's speaker
# with the keyboard's focus ring on it, and the settings window with tap to strike and
# mute on, upright and on a phone on its side.
run "$data/access" --render --screenshot-dir "$out" --script - >/dev/null <<SCRIPT
frames 30
keyboard player
key tab
key tab
key tab
frames 2
screenshot 08-menu-focus
tap settings
frames 40
tap tap-to-strike
tap settings-mute
frames 5
screenshot 09-settings-switches
tap settings-close
screen 844 390
insets 0 47 21 47
frames 5
key tab
key tab
key tab
frames 2
screenshot 10-menu-focus-844x390
tap settings
frames 30
screenshot 11-settings-844x390
quit
SCRIPT

# The same screens in Spanish, upright and on a phone on its side (844 x 390): the menu,
# a level in play and the settings window.
for shape in upright landscape; do
  if [ "$shape" = upright ]; then screen=""; name="es"; else screen="screen 844 390"; name="es-844x390"; fi
  run "$data/es-$shape" --language es --render --screenshot-dir "$out" --script - >/dev/null <<SCRIPT
$screen
frames 30
screenshot $name-menu
tap start
frames 20
hold 24
screenshot $name-playing
tap settings
frames 40
screenshot $name-settings
quit
SCRIPT
done

# The day's card on the menu, the end window's share button and the stats card, upright
# and on a phone on its side: a returning player on a fixed date, with a streak of two
# days and a few wins behind it.
printf 'frames 2\ntap start\nquit\n' | run "$data/daily" --script - >/dev/null
day() {
  printf 'date %s\nframes 2\ntap daily\nframes 2\nsolve\nwait 6\ntap continue\nframes 30\nquit\n' "$1" | run "$data/daily" --script - >/dev/null
}
day 2027-01-03
day 2027-01-04
run "$data/daily" --render --screenshot-dir "$out" --script - >/dev/null <<'SCRIPT'
date 2027-01-05
frames 30
screenshot 12-daily-card
tap daily
frames 20
hold 30
solve
wait 6
screenshot 13-share
tap share
tap continue
frames 60
tap settings
frames 40
tap stats
frames 10
screenshot 14-stats
tap stats-close
frames 10
screen 844 390
frames 30
screenshot layout-844x390-daily-card
tap settings
frames 40
tap stats
frames 10
screenshot layout-844x390-stats
quit
SCRIPT
echo "screenshots: written to $out:"
ls -1 "$out"/*.png
