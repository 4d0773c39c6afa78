#!/usr/bin/env bash
# Puts meshoptimizer 0.18's source tree (Debian's source package, the version of
# libmeshoptimizer-dev) under DIR and prints its path. The browser build compiles the
# vertex and index codecs from it, since Debian builds the library for the host only.
# apt fetches it with a source list of its own (the machine's apt setup is left alone)
# and checks every file against the archive's signed index.
set -euo pipefail
dir=${1:?usage: meshopt-source.sh DIR}
version=0.18+dfsg-2
tree="$dir/meshoptimizer-0.18"
if [ -f "$tree/src/vertexcodec.cpp" ] && [ -f "$tree/src/indexcodec.cpp" ]; then
  echo "$tree"
  exit 0
fi
mkdir -p "$dir/apt/lists/partial" "$dir/download"
dir=$(cd "$dir" && pwd)
tree="$dir/meshoptimizer-0.18"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
  >"$dir/apt/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$dir/apt/sources.list" -o "Dir::Etc::SourceParts=$dir/apt/none"
  -o "Dir::State::Lists=$dir/apt/lists" -o "APT::Sandbox::User=root" -q)
apt-get "${apt_opts[@]}" update >&2
(cd "$dir/download" && apt-get "${apt_opts[@]}" source --download-only "meshoptimizer=$version" >&2)
tar -xf "$dir/download/meshoptimizer_0.18+dfsg.orig.tar.xz" -C "$dir"
test -f "$tree/src/vertexcodec.cpp"
echo "$tree"
