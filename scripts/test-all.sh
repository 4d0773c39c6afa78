#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test three ways: a normal debug
# build with warnings as errors (then the tidy checks on the game folders), the same
# under AddressSanitizer + UndefinedBehaviorSanitizer, and the engine
# core compiled with emscripten and run under node; the fuzz targets briefly; then the whole game built for the
# browser and played in headless Chromium, where chromium is installed. Every stage runs
# even when an earlier one failed; the exit status says whether all passed.
set -uo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
failed=()

stage() {
  local name=$1
  shift
  echo "=== test-all: $name"
  if "$@"; then
    echo "=== test-all: $name passed"
  else
    echo "=== test-all: $name FAILED" >&2
    failed+=("$name")
  fi
}

native() {
  cmake -S . -B out/test -DCMAKE_BUILD_TYPE=Debug -DQUORBLE_WERROR=ON &&
    cmake --build out/test -j"$jobs" &&
    ctest --test-dir out/test --output-on-failure -j"$jobs"
}

# The system GL stack, kept loaded for the whole of every test process. SDL unloads it
# when a renderer shuts down, and the leak checker can then neither name nor suppress
# what the driver still holds; loaded, its buffers stay reachable or match
# scripts/lsan-third-party.supp. (The sanitizer runtime is then not first in the
# preload order, which is harmless here: none of these libraries defines malloc. A test
# that sets ASAN_OPTIONS of its own must keep verify_asan_link_order=0 in it.)
gl_preload() {
  local dir list="" lib
  dir=/usr/lib/$(gcc -print-multiarch)
  for lib in libEGL.so.1 libEGL_mesa.so.0 dri/swrast_dri.so libGLESv2.so.2; do
    if [ -e "$dir/$lib" ]; then list="$list $dir/$lib"; fi
  done
  echo "${list# }"
}

# Sanitizer reports abort the process (halt_on_error), so any report fails its test.
sanitized() {
  cmake -S . -B out/asan -DCMAKE_BUILD_TYPE=Debug -DQUORBLE_SANITIZE=ON -DQUORBLE_BENCH=OFF &&
    cmake --build out/asan -j"$jobs" &&
    LD_PRELOAD="$(gl_preload)" \
    ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1 \
    LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-third-party.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir out/asan --output-on-failure -j"$jobs"
}

# The fault-finding checks of .clang-tidy on the game folders, where the code changes
# most, over the debug build's compile database (about 180 CPU-seconds; the whole tree,
# scripts/tidy.sh out/test, takes about 500).
tidy_game() {
  JOBS=$jobs bash scripts/tidy.sh out/test ads analytics common economy effects hammer level sound tutorial ui
}

# The layout check (scripts/format.sh --check); QUORBLE_FORMAT_CHECK=0 leaves it out.
QUORBLE_FORMAT_CHECK=${QUORBLE_FORMAT_CHECK:-1}

# The libFuzzer targets (tests/fuzz), built with clang: each replays its seeds and then
# a fixed number of mutations from a fixed seed. A longer hunt: scripts/fuzz.sh SECONDS.
fuzz_brief() {
  JOBS=$jobs bash scripts/fuzz.sh --brief
}

web_core() {
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake -S . -B out/web -DCMAKE_BUILD_TYPE=Release -DQUORBLE_CORE_ONLY=ON \
    -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node &&
    cmake --build out/web -j"$jobs" &&
    ctest --test-dir out/web --output-on-failure -j"$jobs"
}

# The whole game built for the browser and played on a phone-sized page in headless
# Chromium (tests/web/browser-test.mjs; the day's level and the share in share-test.mjs). Its screenshots go to out/, not over the
# committed ones in docs/screenshots.
web_game() {
  QUORBLE_SKIP_SETUP=1 bash scripts/build-web.sh &&
    (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --prefer-offline) &&
    node tests/web/browser-test.mjs --dir out/web-game --screenshots out/web-screenshots &&
    node tests/web/storage-test.mjs --dir out/web-game --screenshots out/web-screenshots &&
    node tests/web/offline-test.mjs --dir out/web-game --screenshots out/web-screenshots &&
    node tests/web/layout-test.mjs --dir out/web-game --screenshots out/web-screenshots &&
    node tests/web/map-test.mjs --dir out/web-game --screenshots out/web-screenshots &&
    node tests/web/share-test.mjs --dir out/web-game --screenshots out/web-screenshots
}

if ! bash scripts/setup-deps.sh; then
  echo "test-all: could not install the build dependencies" >&2
  exit 1
fi
stage "native tests" native
stage "tidy checks" tidy_game
if [ "$QUORBLE_FORMAT_CHECK" = 1 ]; then
  stage "layout" bash scripts/format.sh --check
fi
stage "sanitizer tests" sanitized
stage "fuzz targets" fuzz_brief
stage "web core tests" web_core
if command -v chromium >/dev/null 2>&1; then
  stage "web game in a browser" web_game
else
  echo "=== test-all: web game in a browser skipped (no chromium)"
fi

if [ ${#failed[@]} -ne 0 ]; then
  echo "test-all: FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "test-all: every stage passed"
