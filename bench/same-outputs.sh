#!/usr/bin/env bash
# Checks that two builds of prelvan-cli convert alike: every conversion on the default programs, on
# every shape of shapes.sh (the hand-written one among them: comments among the words, compensation
# blocks of other forms, R arcs), seeds 1 and 2, 200,000 lines; output, messages and exit status
# compared.
#
#   bash bench/same-outputs.sh REFERENCE_CLI [CLI]    CLI defaults to build/src/cli/prelvan-cli
#
# Prints one line per difference and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: bash bench/same-outputs.sh REFERENCE_CLI [CLI]" >&2; exit 2; }
reference=$1
cli=${2:-build/src/cli/prelvan-cli}
generate=build/bench/prelvan-generate
lines=${LINES:-200000}
source bench/shapes.sh

work=$(mktemp -d "${TMPDIR:-/tmp}/prelvan-same.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Output, messages and exit status of one run, as one digest.
digest() {
  local status=0
  "$@" >"$work/out" 2>"$work/err" || status=$?
  echo "$(md5sum <"$work/out" | cut -c1-32) $(md5sum <"$work/err" | cut -c1-32) $status"
}

differences=0 compared=0
for seed in 1 2; do
  for shape in "default|" "${shapes[@]}"; do
    for d in pc vm mayak; do
      # shellcheck disable=SC2086 # the options are words
      "$generate" --dialect "$d" --lines "$lines" --seed "$seed" ${shape#*|} -o "$work/$d.nc"
    done
    for conversion in pc-mayak pc-vm vm-mayak mayak-vm; do
      source_file=$work/${conversion%%-*}.nc
      ours=$(digest "$cli" process --conversion "$conversion" "$source_file")
      theirs=$(digest "$reference" process --conversion "$conversion" "$source_file")
      compared=$((compared + 1))
      if [ "$ours" != "$theirs" ]; then
        echo "differs: $conversion, ${shape%%|*}, seed $seed"
        differences=$((differences + 1))
      fi
    done
  done
done
echo "$compared runs compared, $differences differ"
[ "$differences" = 0 ]
