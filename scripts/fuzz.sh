#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) with clang in out/fuzz and runs each one on
# its seeds, one after the other.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]   run each target for SECONDS (default 60)
#   scripts/fuzz.sh --brief [TARGET...]     the test command's short pass: each target
#                                           replays its seeds, then a fixed number of
#                                           mutations from a fixed seed (AddressSanitizer
#                                           only, in out/fuzz-brief)
#
# Targets: levels tuning store sounds (the content loaders), bake (the bake asset reader),
# wav (the WAV reader), driver (driver scripts run on the headless game); all by default.
# Inputs that reach new code are kept in out/fuzz-corpus/TARGET between runs (the brief
# pass keeps none); a crash, a hang (an input over 10 s) or a sanitizer report stops that
# target, and its input is kept in out/fuzz-crashes/TARGET/. The status is 1 when any
# target found one. A mended fault's input belongs in tests/fuzz/corpus/TARGET, so every
# later run replays it.
set -uo pipefail
cd "$(dirname "$0")/.."

brief=0
seconds=60
if [ "${1:-}" = "--brief" ]; then
  brief=1
  shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
all=(levels tuning store sounds bake wav driver)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

# A hunt builds under AddressSanitizer and UndefinedBehaviorSanitizer in out/fuzz; the
# brief pass, to stay cheap, under AddressSanitizer only in out/fuzz-brief.
build=out/fuzz
ubsan=ON
if [ $brief -eq 1 ]; then
  build=out/fuzz-brief
  ubsan=OFF
fi
bin=$build/tests/fuzz
CC=clang CXX=clang++ cmake -S . -B $build -DCMAKE_BUILD_TYPE=Fuzz -DQUORBLE_FUZZ=ON -DQUORBLE_FUZZ_UBSAN=$ubsan \
  -DQUORBLE_TESTS=OFF -DQUORBLE_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON >/dev/null &&
  cmake --build $build -j"${JOBS:-$(nproc)}" --target fuzz_targets >/dev/null ||
  { echo "fuzz: the fuzz targets do not build (clang and libclang-rt-14-dev are needed: scripts/setup-deps.sh)" >&2; exit 2; }

# The seed folders of a target: the committed ones (text seeds, and the inputs of mended
# faults), and for the binary formats the files this build made, so that those always
# match the reader being fuzzed.
seeds() {
  [ -d "tests/fuzz/corpus/$1" ] && echo "tests/fuzz/corpus/$1"
  case $1 in
    bake) echo "$bin/models/bake" ;;
    wav) echo "$build/content/sounds" ;;
  esac
}

# Mutations per target in the brief pass: a few seconds each on one core.
brief_runs() {
  case $1 in
    driver) echo 30 ;;
    bake) echo 400 ;;
    wav) echo 4000 ;;
    *) echo 1000 ;;
  esac
}

found=()
for t in "${targets[@]}"; do
  if [ ! -x "$bin/fuzz_$t" ]; then
    echo "fuzz: no target '$t' (targets: ${all[*]})" >&2
    exit 2
  fi
  crashes=out/fuzz-crashes/$t
  mkdir -p "$crashes"
  if [ $brief -eq 1 ]; then
    corpus=$(mktemp -d)
    limits=(-runs="$(brief_runs "$t")" -seed=1 -max_total_time=30)
  else
    corpus=out/fuzz-corpus/$t
    mkdir -p "$corpus"
    limits=(-max_total_time="$seconds")
  fi
  log=$build/fuzz-$t.log
  "$bin/fuzz_$t" "${limits[@]}" -timeout=10 -artifact_prefix="$crashes/" -print_final_stats=1 \
    "$corpus" $(seeds "$t") >"$log" 2>&1
  rc=$?
  [ $brief -eq 1 ] && rm -rf "$corpus"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [ $rc -ne 0 ]; then
    echo "fuzz: $t FAILED after ${runs:-?} inputs (status $rc); the input is in $crashes/, the report in $log:" >&2
    grep -m1 -E "ERROR: |runtime error|fuzz: |Test unit written" "$log" >&2
    found+=("$t")
  else
    echo "fuzz: $t: ${runs:-?} inputs, nothing found"
  fi
done

if [ ${#found[@]} -ne 0 ]; then
  echo "fuzz: FAILED: ${found[*]}" >&2
  exit 1
fi
