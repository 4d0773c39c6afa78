#!/usr/bin/env bash
# Plays every level of the shipped list with both reference players over six seeds and
# writes the full table to docs/levels.md (with the figures of the run that made it) and
# a contact sheet to docs/levels.png: each level intact, crumpled and half restored, from
# the play camera. Usage: scripts/level-report.sh [BUILD_DIR]; LEVEL_REPORT_JOBS caps the
# levels played at once (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-out/release}"
if [ ! -x "$build/tools/level-report/level-report" ] || [ ! -x "$build/tools/naming-kit/naming-kit" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORBLE_TESTS=OFF -DQUORBLE_BENCH=OFF
  cmake --build "$build" --target level-report naming-kit -j"$(nproc)"
fi

pictures="$(mktemp -d)"
trap 'rm -rf "$pictures"' EXIT
table="$pictures/table.md"
status=0
"$build/tools/level-report/level-report" --seeds 6 --players both --jobs "${LEVEL_REPORT_JOBS:-$(nproc)}" \
  --pictures "$pictures" --markdown "$table" >/dev/null || status=$?
if [ "$status" -gt 1 ]; then
  echo "level-report.sh: the report did not run (status $status)" >&2
  exit "$status"
fi

{
  echo "# The levels"
  echo
  echo "Made by \`bash scripts/level-report.sh\` ($(date -u +%Y-%m-%d), $(nproc) cores):"
  echo "every level of content/levels.json played headless on virtual time by two reference"
  echo "players. The patient one holds the finger down and tilts the view on to another part"
  echo "of the object when eight strikes in a row restore nothing, and back towards the middle"
  echo "when strikes stop landing; the restless one never stops drifting the tilt and sweeping"
  echo "the aim from side to side. Times are game seconds from the start tap; \"one strike"
  echo "reaches\" is the mean share of the vertices each of the first ten strikes touched;"
  echo "the overlaps are intersection over union of the object's silhouette with the intact"
  echo "model's, from the view the level opens with, over four poses a quarter turn apart."
  echo "The quick check in the test command is \`level-report --quick\` (one seed, the patient"
  echo "player, stopping at 0.9); it checks the same bands, the two overlaps among them."
  echo
  cat "$table"
  echo
  echo "![every level: intact, crumpled, half restored](levels.png)"
  # What the blind panels named, from the kit and the viewers' sheets in docs/naming/:
  # viewer-v*/ answered in English against key.json, viewer-es*/ in Spanish against
  # key-es.json (the same pictures, the Spanish answers).
  panel() {  # KEY LANGUAGE VIEWER...
    local key=$1 language=$2
    shift 2
    echo
    echo "## What a blind panel named, in $language"
    echo
    echo "Viewers who saw nothing but the pictures of the naming kit (docs/naming/README.md)"
    echo "named each level's object crumpled, half restored and restored, in $language; the"
    echo "bands are that every viewer names the restored object from the opening view, at"
    echo "least two of three name it half restored, and none names it crumpled. The level"
    echo "numbers are the kit's."
    echo
    "$build/tools/naming-kit/naming-kit" score --key "$key" "$@" --md "$pictures/panel.md" >/dev/null || true
    cat "$pictures/panel.md"
  }
  shopt -s nullglob
  english=(docs/naming/viewer-v*/)
  spanish=(docs/naming/viewer-es*/)
  shopt -u nullglob
  if [ -f docs/naming/key.json ] && [ ${#english[@]} -gt 0 ]; then panel docs/naming/key.json English "${english[@]}"; fi
  if [ -f docs/naming/key-es.json ] && [ ${#spanish[@]} -gt 0 ]; then panel docs/naming/key-es.json Spanish "${spanish[@]}"; fi
} > docs/levels.md

# The contact sheet: one row of three per level, five levels side by side.
rows=()
for intact in "$pictures"/*-intact.png; do
  base="${intact%-intact.png}"
  name="$(basename "$base")"
  row="$pictures/row-$name.png"
  montage "$base-intact.png" "$base-crumpled.png" "$base-half.png" -tile 3x1 -geometry 100x178+1+1 \
    -title "$name" -pointsize 13 "$row"
  rows+=("$row")
done
montage "${rows[@]}" -tile 5x -geometry +6+6 -background '#F2F2F2' -depth 8 -colors 255 PNG8:docs/levels.png
echo "level-report.sh: wrote docs/levels.md and docs/levels.png (report status $status)"
exit "$status"
