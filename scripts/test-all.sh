#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test three ways: a normal debug
# build, the same under AddressSanitizer + UndefinedBehaviorSanitizer, and the engine
# core compiled with emscripten and run under node. Every stage runs even when an
# earlier one failed; the exit status says whether all passed.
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
  cmake -S . -B out/test -DCMAKE_BUILD_TYPE=Debug &&
    cmake --build out/test -j"$jobs" &&
    ctest --test-dir out/test --output-on-failure -j"$jobs"
}

# Sanitizer reports abort the process (halt_on_error), so any report fails its test.
# A test that sets its own ASAN_OPTIONS (the GL tests, whose system driver leaks when
# SDL unloads it) replaces these for itself.
sanitized() {
  cmake -S . -B out/asan -DCMAKE_BUILD_TYPE=Debug -DQUORBLE_SANITIZE=ON -DQUORBLE_BENCH=OFF &&
    cmake --build out/asan -j"$jobs" &&
    ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir out/asan --output-on-failure -j"$jobs"
}

web_core() {
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake -S . -B out/web -DCMAKE_BUILD_TYPE=Release -DQUORBLE_CORE_ONLY=ON \
    -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node &&
    cmake --build out/web -j"$jobs" &&
    ctest --test-dir out/web --output-on-failure -j"$jobs"
}

if ! bash scripts/setup-deps.sh; then
  echo "test-all: could not install the build dependencies" >&2
  exit 1
fi
stage "native tests" native
stage "sanitizer tests" sanitized
stage "web core tests" web_core

if [ ${#failed[@]} -ne 0 ]; then
  echo "test-all: FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "test-all: every stage passed"
