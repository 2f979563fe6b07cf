#!/usr/bin/env bash
# Installs what is missing, then configures build/ and builds the targets named as
# arguments there (everything when none is named).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup-debian.sh"
build="${PELIX_BUILD_DIR:-$top/build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${PELIX_BUILD_TYPE:-RelWithDebInfo}" >&2
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" -j "$(nproc)" "${targets[@]}" >&2
