#!/usr/bin/env bash
# Times prelvan-cli on generated programs against the plain tools a user could reach for.
#   bash bench/run.sh [LINES]        (default 1000000; build first with scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
lines="${1:-1000000}"
build=build
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/prelvan-generate" --dialect pc --lines "$lines" -o "$work/pc.nc"
size=$(stat -c %s "$work/pc.nc")

# Median of five runs of a command, in seconds.
median() {
  local times=()
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc)")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}

cleanup_awk='{ gsub(/ /, ""); if (match($0, /N[0-9]+/)) { n++; $0 = substr($0, 1, RSTART) n substr($0, RSTART + RLENGTH) } if ($0 != "" && $0 != "\r") print }'

printf '%-34s %10s %10s %7s\n' "job ($lines lines, $((size / 1048576)) MB)" "prelvan" "reference" "ratio"
row() {
  local name=$1 ours=$2 theirs=$3
  printf '%-34s %9.3fs %9.3fs %6.2fx\n' "$name" "$ours" "$theirs" "$(echo "$ours / $theirs" | bc -l)"
}
ours=$(median "$build/src/cli/prelvan-cli" process "$work/pc.nc" -o "$work/out.nc")
row "clean-up run vs tr -d ' '" "$ours" "$(median sh -c "tr -d ' ' < '$work/pc.nc' > '$work/tr.nc'")"
row "clean-up run vs awk" "$ours" "$(median sh -c "awk '$cleanup_awk' '$work/pc.nc' > '$work/awk.nc'")"

peak=$( { /usr/bin/time -f %M "$build/src/cli/prelvan-cli" process "$work/pc.nc" -o "$work/out.nc"; } 2>&1 | tail -1)
printf 'peak memory of the clean-up run: %d MB (%.1fx the file)\n' $((peak / 1024)) "$(echo "$peak * 1024 / $size" | bc -l)"
