#!/usr/bin/env bash
# Project-local parts of the browser build, fetched once through the ordinary package clients:
# - .deps/tinyxml2: tinyxml2's Debian source (the wasm build compiles it; Debian ships no wasm
#   library), fetched with apt-get's private state so the machine's apt set-up is untouched;
# - tests/e2e/node_modules: the e2e test's npm packages, as pinned by its package-lock.json.
set -euo pipefail
cd "$(dirname "$0")/.."

TINYXML2_VERSION=9.0.0+dfsg-3.1
deps=.deps
if [ ! -f "$deps/tinyxml2/tinyxml2.cpp" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/src"
  {
    echo "Types: deb-src"
    echo "URIs: http://deb.debian.org/debian"
    echo "Suites: bookworm"
    echo "Components: main"
    echo "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
  } >"$work/deb-src.sources"
  apt_private=(-o "Dir::Etc::SourceList=$work/deb-src.sources" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o "APT::Sandbox::User=$(id -un)")
  echo "Fetching tinyxml2's Debian source ($TINYXML2_VERSION)" >&2
  apt-get "${apt_private[@]}" update -qq >&2
  (cd "$work/src" && apt-get "${apt_private[@]}" source --download-only -qq "tinyxml2=$TINYXML2_VERSION" >&2)
  orig=$(ls "$work"/src/tinyxml2_*.orig.tar.*)
  mkdir -p "$work/x" "$deps"
  tar -xf "$orig" -C "$work/x"
  src=$(dirname "$(find "$work/x" -name tinyxml2.cpp | head -n 1)")
  rm -rf "$deps/tinyxml2"
  mkdir -p "$deps/tinyxml2"
  cp "$src/tinyxml2.cpp" "$src/tinyxml2.h" "$deps/tinyxml2/"
  [ -f "$src/LICENSE.txt" ] && cp "$src/LICENSE.txt" "$deps/tinyxml2/"
fi

if [ ! -d tests/e2e/node_modules/playwright-core ] || [ tests/e2e/package-lock.json -nt tests/e2e/node_modules ]; then
  echo "Installing the e2e test's npm packages" >&2
  (cd tests/e2e && npm ci --no-audit --no-fund --loglevel=error >&2)
  touch tests/e2e/node_modules
fi
