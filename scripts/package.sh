#!/usr/bin/env bash
# Builds the programs (Release, in build-package/ or the folder given as $1, with extra CMake
# options after it) and makes the Debian package of both; prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-package}"
shift || true
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DPRELVAN_BUILD_BENCH=OFF -DPRELVAN_BUILD_TESTS=OFF "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)" --target prelvan prelvan-cli prelvan-cli-manual >&2
(cd "$dir" && cpack -G DEB >&2)
ls "$PWD/$dir"/prelvan_*.deb
