#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed: installs them when run as root,
# otherwise prints the one apt-get line to run and fails.
# clang and its runtime (libFuzzer) build the fuzz programs of tests/fuzz (preset `fuzz`).
# `tools/deps.sh web` also sets up the browser build and its test: Emscripten, Chromium and Node
# from Debian, tinyxml2's Debian source (the browser build compiles it itself) and the e2e test's
# npm packages, both into project-local folders.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config git clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libtinyxml2-dev libstb-dev libpng-dev
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libgl1-mesa-dri
  libcairo2-dev libimagequant-dev lame libmp3lame-dev libmpg123-dev
  fonts-bebas-neue fonts-comfortaa fonts-dejavu-core
  openjdk-17-jdk-headless
  xvfb xauth
  clang libclang-rt-14-dev
)
if [ "${1:-}" = web ]; then
  # Debian's emcc finds acorn through NODE_PATH (/usr/share/nodejs).
  PACKAGES+=(emscripten node-acorn binaryen nodejs chromium python3 xz-utils)
  # npm: a machine whose Node.js comes with its own npm keeps it (Debian's npm would conflict).
  if ! command -v npm >/dev/null 2>&1; then
    PACKAGES+=(npm)
  fi
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
  else
    echo "Missing packages. Run:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

if [ "${1:-}" = web ]; then
  tools/web-deps.sh
fi
