#!/usr/bin/env bash
# The share of programs whose toolpath each conversion keeps, as "check" reads it: on the bench
# generator's programs (its defaults, then with many comments holding words and many compensation
# blocks and R arcs) and on hand-written-like random programs.
#
#   bash bench/kept-share.sh [PROGRAMS] [LINES]     default 200 programs of 30 lines
# Environment: NO_BUILD=1 uses the existing build/ as it is; EXAMPLES=N shows N examples a kind.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$PWD/build
programs=${1:-200}
lines=${2:-30}
examples=${EXAMPLES:-1}
if [ "${NO_BUILD:-0}" != 1 ]; then
  cmake --build "$build" -j2 --target prelvan-generate prelvan-kept-share >/dev/null
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/prelvan-kept.XXXXXX")
trap 'rm -rf "$work"' EXIT

generated() { # NAME DIALECT GENERATOR-OPTIONS...
  local name=$1 dialect=$2
  shift 2
  mkdir -p "$work/$name-$dialect"
  for ((seed = 1; seed <= programs; seed++)); do
    "$build/bench/prelvan-generate" --dialect "$dialect" --lines "$lines" --seed "$seed" "$@" \
      -o "$work/$name-$dialect/$seed.nc"
  done
}

echo "$programs programs of $lines lines a conversion, $(date -u +%F)"
for conv in pc-mayak pc-vm vm-mayak mayak-vm; do
  from=${conv%-*}
  [ -d "$work/default-$from" ] || generated default "$from"
  [ -d "$work/rich-$from" ] || generated rich "$from" --comments 10 --word-comments 30 --compensation 12 \
    --compensation-forms 60 --radius 10
  echo "== $conv"
  echo "-- generator, default options"
  "$build/bench/prelvan-kept-share" --conversion "$conv" --examples "$examples" "$work/default-$from"/*.nc
  echo "-- generator, --comments 10 --word-comments 30 --compensation 12 --compensation-forms 60 --radius 10"
  "$build/bench/prelvan-kept-share" --conversion "$conv" --examples "$examples" "$work/rich-$from"/*.nc
  for leave in "" "--no-comments" "--no-radius" "--no-compensation" \
    "--no-comments --no-radius --no-compensation"; do
    echo "-- random hand-written programs ${leave:-with all kinds of block}"
    # shellcheck disable=SC2086 # the options are words
    "$build/bench/prelvan-kept-share" --conversion "$conv" --examples "$examples" --random "$programs" \
      --lines "$lines" --seed 1 $leave
  done
done
