#!/usr/bin/env bash
# Writes the blind naming kit of the shipped levels to docs/naming/: for every level,
# pictures of the object crumpled, half restored and restored, from the opening view and
# both sweep limits, as a phone shows them; sheets of twelve to hand to viewers; blank
# answer sheets; and the key, docs/naming/key.json, which the viewers must not see.
# Viewers' filled sheets (a folder each) are kept: only the kit's own files are made anew.
# The sheets are cut to a 256-colour palette (pngquant, when installed) so the committed
# kit stays small; the single pictures (the same pictures as the sheets) are not
# committed (docs/naming/.gitignore) but stay on disk for a studio that prints them.
# Usage: scripts/naming-kit.sh [BUILD_DIR]; NAMING_KIT_SEED picks the ids (default 1),
# NAMING_KIT_JOBS the levels played at once (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-out/release}"
if [ ! -x "$build/tools/naming-kit/naming-kit" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORBLE_TESTS=OFF -DQUORBLE_BENCH=OFF
  cmake --build "$build" --target naming-kit -j"$(nproc)"
fi

start=$(date +%s)
"$build/tools/naming-kit/naming-kit" write --out docs/naming --seed "${NAMING_KIT_SEED:-1}" \
  --jobs "${NAMING_KIT_JOBS:-$(nproc)}"
if command -v pngquant >/dev/null 2>&1; then
  for sheet in docs/naming/round*/sheet-*.png; do
    pngquant --quality=70-95 --speed 1 --force --output "$sheet" -- "$sheet" || true
  done
fi
echo "naming-kit.sh: wrote docs/naming/ in $(($(date +%s) - start)) s"
