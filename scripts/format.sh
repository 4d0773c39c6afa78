#!/usr/bin/env bash
# Lays out the C/C++ sources by .clang-format (clang-format 14).
#
#   scripts/format.sh [FILE...]          format these files, or every tracked source, in place
#   scripts/format.sh --check [FILE...]  change nothing; list the files whose layout differs
#                                        (status 1 when there are any)
#
# Left alone: sources with JavaScript inside (EM_JS, EM_ASM), which clang-format would
# take for C++, and tests/arch/fixture, whose planted faults are found by line number.
set -uo pipefail
cd "$(dirname "$0")/.."

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
tool=$(command -v clang-format-14 || command -v clang-format) ||
  { echo "format: clang-format is not installed (scripts/setup-deps.sh)" >&2; exit 2; }

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(git ls-files -- '*.h' '*.hpp' '*.c' '*.cc' '*.cpp' ':!tests/arch/fixture/*')
fi
mapfile -t files < <(grep -L -E 'EM_JS|EM_ASM' -- "${files[@]}")
[ ${#files[@]} -eq 0 ] && exit 0

if [ $check -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "${JOBS:-4}" "$tool" -i --style=file
  exit $?
fi
# A dry run names each differing place as FILE:LINE:COL: error: ...
differ=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 20 -P "${JOBS:-4}" "$tool" --style=file --dry-run 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: \(error\|warning\): code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$differ" ]; then
  echo "$differ"
  echo "format: $(echo "$differ" | wc -l) file(s) differ from .clang-format; scripts/format.sh FILE... lays them out" >&2
  exit 1
fi
echo "format: every file matches .clang-format"
