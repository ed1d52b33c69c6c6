#!/usr/bin/env bash
# Times the toolpath model and the path check on generated programs, for every conversion, and
# the whole "process --check" against a plain "process".
#
#   bash bench/path.sh [LINES]      default 1000000
# Environment: NO_BUILD=1 uses the existing build/ as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$PWD/build
lines=${1:-1000000}
if [ "${NO_BUILD:-0}" != 1 ]; then
  cmake --build "$build" -j2 --target prelvan-cli prelvan-generate prelvan-path-bench >/dev/null
fi
cli=$build/src/cli/prelvan-cli
work=$(mktemp -d "${TMPDIR:-/tmp}/prelvan-path.XXXXXX")
trap 'rm -rf "$work"' EXIT

seconds_of() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", (b - a) / 1e9 }'
}

for d in pc vm mayak; do
  "$build/bench/prelvan-generate" --dialect "$d" --lines "$lines" --seed 1 -o "$work/$d.nc"
done
echo "$lines lines, $(nproc) cores, $(date -u +%F)"
for conv in pc-mayak pc-vm vm-mayak mayak-vm; do
  from=${conv%-*} to=${conv#*-}
  "$cli" process --conversion "$conv" -o "$work/$conv.nc" "$work/$from.nc"
  echo "== $conv"
  "$build/bench/prelvan-path-bench" "$from" "$work/$from.nc" "$to" "$work/$conv.nc" 3
  echo "process:          $(seconds_of "$cli" process --conversion "$conv" -o "$work/out.nc" "$work/$from.nc") s"
  echo "process --check:  $(seconds_of "$cli" process --conversion "$conv" --check -o "$work/out.nc" "$work/$from.nc") s"
  echo "plot:             $(seconds_of "$cli" plot --dialect "$from" -o "$work/out.svg" "$work/$from.nc") s"
done
