#!/usr/bin/env bash
# Installs, only when missing, every Debian package PELIX needs to build, run and test.
# Idempotent; runs as root (or through sudo when it is there).
set -euo pipefail

packages=(
  g++ gcc make cmake ninja-build pkg-config
  libncurses-dev libpcre2-dev zlib1g-dev libbz2-dev gettext
  gdb tmux
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  clang libclang-rt-14-dev
  groff-base dpkg-dev file lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

run_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; elif command -v sudo >/dev/null; then sudo "$@"; else
    echo "setup: need root to install: ${missing[*]}" >&2; exit 1; fi
}

echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
run_as_root apt-get update -qq
run_as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
