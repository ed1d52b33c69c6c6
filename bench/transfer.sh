#!/usr/bin/env bash
# Sends a generated program of LINES lines (default 1,000,000) through a pseudo-terminal to a
# simulated controller pacing it with XON/XOFF, and prints the sender's CPU time per megabyte and
# its peak memory.
#   bash bench/transfer.sh [LINES]
set -euo pipefail
cd "$(dirname "$0")/.."
lines=${1:-1000000}
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 --target prelvan-generate prelvan-transfer-bench >/dev/null
program=$(mktemp --suffix=.nc)
trap 'rm -f "$program"' EXIT
build/bench/prelvan-generate --lines "$lines" -o "$program"
build/bench/prelvan-transfer-bench "$program"
