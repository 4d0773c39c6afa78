#!/usr/bin/env bash
# Installs the Debian packages quorble builds, tests and plays with. Does nothing (and
# touches no network) when every one is already installed, so re-runs are fast.
set -euo pipefail

PACKAGES=(
  cmake make g++ pkg-config python3
  libsdl2-dev libgles-dev libegl-dev
  nlohmann-json3-dev libstb-dev libtinyobjloader-dev libmeshoptimizer-dev
  libsqlite3-dev libgtest-dev libbenchmark-dev
  xvfb xdotool imagemagick pngquant jq
  emscripten
  clang libclang-rt-14-dev clang-tidy clang-format
  woff2 fonts-dejavu-core
  chromium chromium-driver
)
# The browser test installs playwright-core with npm; some Node.js builds bring npm along.
if ! command -v npm >/dev/null 2>&1; then
  PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

echo "setup-deps: installing ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "setup-deps: these packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
fi

apt_opts=(-y -q -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold)
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install "${apt_opts[@]}" "${missing[@]}"
