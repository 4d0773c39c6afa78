#!/usr/bin/env bash
# Runs the fault-finding checks of .clang-tidy (clang-tidy 14, in parallel) over the
# game, scene, app and platform sources of a build tree's compile_commands.json. The
# status is 1 when there is any finding.
#
#   scripts/tidy.sh [BUILD_DIR] [FOLDER...]   default out/test and every folder below
#
# The build tree must be configured (cmake -S . -B out/test); the generated sources it
# names need not be built.
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:-out/test}
shift || true
folders=("$@")
[ ${#folders[@]} -eq 0 ] &&
  folders=(ads analytics app common deformation economy effects hammer level platform scene sound tutorial ui)
runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy) ||
  { echo "tidy: run-clang-tidy is not installed (Debian package clang-tidy; scripts/setup-deps.sh)" >&2; exit 2; }
tool=$(command -v clang-tidy-14 || command -v clang-tidy)
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: $build/compile_commands.json is missing: configure the build first (cmake -S . -B $build)" >&2
  exit 2
fi

# The files to check, as run-clang-tidy matches them: one regex over absolute paths.
pattern="^$PWD/($(IFS='|'; echo "${folders[*]}"))/"
# The whole output, colours taken out, stays beside the build for a closer look.
log=$build/tidy.log
"$runner" -quiet -clang-tidy-binary "$tool" -p "$build" -j "${JOBS:-$(nproc)}" "$pattern" 2>&1 |
  sed 's/\x1b\[[0-9;]*m//g' >"$log"
status=${PIPESTATUS[0]}
# Each header's findings come once per source that includes it: show each once.
findings=$(grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error):' "$log" | sort -u)
if [ -n "$findings" ]; then
  echo "$findings"
  echo "tidy: $(echo "$findings" | wc -l) finding(s)" >&2
  exit 1
fi
if [ $status -ne 0 ]; then
  tail -n 40 "$log" >&2
  echo "tidy: run-clang-tidy failed (whole output: $log)" >&2
  exit 1
fi
echo "tidy: no findings"
