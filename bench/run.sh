#!/usr/bin/env bash
# Times Прелван on generated programs against the plain tools a user could reach for, on the same
# files in the same run, and prints one table per program size.
#
#   bash bench/run.sh [LINES ...]     default 1000000
#   bash bench/run.sh --scaling       250000, 1000000 and 4000000 lines, then time per line
#
# Conversions run on the generator's default programs and on programs of other shapes in each
# dialect (see `shapes` below): arc-heavy (45 % arcs, 8 % compensation blocks, at least 6 words a
# block), two-digit G words, Z and F on most moves, long Cyrillic comments, short lines, long lines
# of 20 words, the shape of a program measured outside (arcs written G02/G03 with I and J, Z on
# most straight moves, F on many, compensation blocks, Cyrillic comments), and hand-written programs
# (comments among the words, compensation blocks of other forms, R arcs).
#
# Environment: REPS (rounds per CLI row, default 5), GUI_ROUNDS (default 3), NO_GUI=1 skips the
# GUI rows, NO_CLI=1 the command-line rows, NO_BUILD=1 uses the existing build/ as it is,
# SHAPES="arc-heavy outside" converts the default programs and those shapes only (SHAPES=none: the
# default programs alone).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build
reps=${REPS:-5}
source bench/shapes.sh
chosen_shapes=()
for shape in "${shapes[@]}"; do
  if [ -z "${SHAPES+set}" ] || [[ " $SHAPES " == *" ${shape%%|*} "* ]]; then
    chosen_shapes+=("$shape")
  fi
done
gui_rounds=${GUI_ROUNDS:-3}

sizes=()
scaling=0
for arg in "$@"; do
  case $arg in
    --scaling) scaling=1; sizes+=(250000 1000000 4000000) ;;
    [0-9]*) sizes+=("$arg") ;;
    *) echo "usage: bash bench/run.sh [--scaling] [LINES ...]" >&2; exit 2 ;;
  esac
done
[ ${#sizes[@]} -gt 0 ] || sizes=(1000000)

if [ "${NO_BUILD:-0}" != 1 ]; then
  bash scripts/build.sh build >/dev/null
fi
cli=$build/src/cli/prelvan-cli
generate=$build/bench/prelvan-generate
gui_bench=$build/bench/prelvan-gui-bench
nofsync=$build/bench/libprelvan-nofsync.so

# A run cleans its lines on a second core where there is one: the figures depend on the count.
echo "machine: $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg)"

work=$(mktemp -d "${TMPDIR:-/tmp}/prelvan-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
scaling_rows=$work/scaling.txt

# Wall-clock seconds of one run of a command, its output thrown away. What earlier runs left to
# write back is flushed first, so that a job that flushes (split's syncfs) pays for its own files.
seconds_of() {
  local start end
  sync
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", (b - a) / 1e9 }'
}

# The median of the numbers on standard input.
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.4f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Peak resident memory of one run, in bytes.
peak_of() {
  /usr/bin/time -f '%M' -o "$work/peak" "$@" >/dev/null 2>&1 || true
  echo $(($(tail -1 "$work/peak") * 1024))
}

# The clean-up run's three passes as a user would write them in awk: blanks out, the first N
# number renumbered from 1, empty lines dropped (CR LF kept as it came).
cleanup_awk='{ gsub(/ /, ""); if (match($0, /N[0-9]+/)) { n++; $0 = substr($0, 1, RSTART) n substr($0, RSTART + RLENGTH) } if ($0 != "" && $0 != "\r") print }'

run_size() {
  local lines=$1 d size mb shape k shape_sizes=""
  for d in pc vm mayak; do
    "$generate" --dialect "$d" --lines "$lines" --seed 1 -o "$work/$d.nc"
    for k in "${!chosen_shapes[@]}"; do
      shape=${chosen_shapes[$k]}
      # shellcheck disable=SC2086 # the options are words
      "$generate" --dialect "$d" --lines "$lines" --seed 1 ${shape#*|} -o "$work/$d-shape$k.nc"
    done
  done
  size=$(stat -c %s "$work/pc.nc")
  mb=$(awk -v s="$size" 'BEGIN { printf "%.0f", s / 1048576 }')
  for k in "${!chosen_shapes[@]}"; do
    shape_sizes+="${shape_sizes:+, }${chosen_shapes[$k]%%|*} $(awk -v s="$(stat -c %s "$work/pc-shape$k.nc")" \
      'BEGIN { printf "%.0f", s / 1048576 }') MB"
  done

  echo
  echo "== $lines lines (PC program $mb MB${shape_sizes:+; $shape_sizes}); medians of $reps rounds; prelvan = as the user gets it," \
       "no-fsync = the same with fsync made a no-op =="
  printf '%-34s %9s %9s %-15s %9s %7s %7s %6s %8s\n' job prelvan no-fsync reference "" ratio "w/o fs" budget "peak mem"

  # job name, budget ratio, reference label, reference command (as one sh -c string), prelvan args...
  # The three runs of a round (prelvan, prelvan without fsync, the reference) follow each other, and
  # a ratio is the median of the rounds' ratios: what the machine does meanwhile weighs on both sides
  # of each ratio alike. The times shown are the medians of the runs.
  row() {
    local name=$1 budget=$2 label=$3 reference=$4 input=$5
    shift 5
    local i rounds=$work/rounds ours plain theirs peak ratio ratio_plain verdict
    : >"$rounds"
    for ((i = 0; i < reps; i++)); do
      echo "$(seconds_of "$cli" "$@") $(LD_PRELOAD=$nofsync seconds_of "$cli" "$@") $(seconds_of sh -c "$reference")" \
        >>"$rounds"
    done
    ours=$(awk '{ print $1 }' "$rounds" | median)
    plain=$(awk '{ print $2 }' "$rounds" | median)
    theirs=$(awk '{ print $3 }' "$rounds" | median)
    ratio=$(awk '{ print $1 / $3 }' "$rounds" | median)
    ratio_plain=$(awk '{ print $2 / $3 }' "$rounds" | median)
    peak=$(peak_of "$cli" "$@")
    verdict=$(awk -v r="$ratio" -v q="$ratio_plain" -v b="$budget" 'BEGIN { print (r <= b ? "ok" : (q <= b ? "ok*" : "MISS")) }')
    printf '%-34s %8.3fs %8.3fs %-15s %8.3fs %6.2fx %6.2fx %4sx %-4s %4.1fx\n' "$name" "$ours" "$plain" "$label" \
      "$theirs" "$ratio" "$ratio_plain" "$budget" "$verdict" \
      "$(awk -v p="$peak" -v s="$(stat -c %s "$input")" 'BEGIN { print p / s }')"
    echo "$name|$lines|$ours" >>"$scaling_rows"
  }

  if [ "${NO_CLI:-0}" != 1 ]; then
  local tr_pc="tr -d ' ' < '$work/pc.nc' > '$work/ref.nc'"
  row "clean-up run" 2 "tr -d ' '" "$tr_pc" "$work/pc.nc" process "$work/pc.nc" -o "$work/out.nc"
  row "clean-up run" 1 "awk 3 passes" "awk '$cleanup_awk' '$work/pc.nc' > '$work/ref.nc'" "$work/pc.nc" \
    process "$work/pc.nc" -o "$work/out.nc"

  local conversion source variant name
  for variant in "" "${!chosen_shapes[@]}"; do
    name=${variant:+ ${chosen_shapes[$variant]%%|*}}
    for conversion in pc-mayak pc-vm vm-mayak mayak-vm; do
      source=${conversion%%-*}${variant:+-shape$variant}.nc
      row "conversion $conversion$name" 3 "tr -d ' '" "tr -d ' ' < '$work/$source' > '$work/ref.nc'" \
        "$work/$source" process --conversion "$conversion" "$work/$source" -o "$work/out.nc"
    done
  done

  mkdir -p "$work/parts" "$work/refparts"
  row "split --size 700" 2 "split -C 700k" "cd '$work/refparts' && split -C 700k '$work/pc.nc'" "$work/pc.nc" \
    split --size 700 --output-dir "$work/parts" "$work/pc.nc"
  rm -rf "$work/parts" "$work/refparts" "$work/out.nc" "$work/ref.nc"
  fi

  if [ "${NO_GUI:-0}" != 1 ]; then
    echo
    printf '%-30s %9s %9s %9s %7s %6s %s\n' "GUI action (headless)" prelvan stall editor ratio budget "stall budget"
    local gui plain_save action ours stall editor
    export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work
    if ! gui=$("$gui_bench" --input "$work/pc.nc" --vm "$work/vm.nc" --mayak "$work/mayak.nc" \
      --rounds "$gui_rounds" --raw 2>"$work/gui.log") ||
      ! plain_save=$(LD_PRELOAD=$nofsync "$gui_bench" --input "$work/pc.nc" --rounds "$gui_rounds" --raw \
        --save-only 2>>"$work/gui.log"); then
      cat "$work/gui.log" >&2
      return 1
    fi
    local editor_time
    editor_time=$(head -1 <<<"$gui" | cut -d'|' -f4)
    while IFS='|' read -r action ours stall editor; do
      [ -n "$action" ] || continue
      if [ "$action" = "editor takes the text (reference)" ]; then
        echo "GUI $action|$lines|$ours" >>"$scaling_rows"
        continue
      fi
      # The stall budget (0.1 s) holds up to 1,000,000 lines.
      awk -v a="$action" -v o="$ours" -v s="$stall" -v e="$editor" -v l="$lines" 'BEGIN {
        r = o / e; printf "%-30s %8.3fs %8.3fs %8.3fs %6.2fx %4sx %-4s %s\n", a, o, s, e, r, 2, (r <= 2 ? "ok" : "MISS"),
          (l > 1000000 ? "-" : (s <= 0.1 ? "ok" : "MISS")) }'
      echo "GUI $action|$lines|$ours" >>"$scaling_rows"
    done <<<"$gui
${plain_save/Save|/Save, fsync a no-op|}
editor takes the text (reference)|$editor_time|0|1"
  fi
  rm -f "$work"/*.nc
}

for lines in "${sizes[@]}"; do
  run_size "$lines"
done
echo
echo "ok* = within budget once fsync is taken out (the plain tools do not flush to disk);" \
     "peak mem = peak resident memory / input file size"

if [ "$scaling" = 1 ] || [ ${#sizes[@]} -gt 1 ]; then
  echo
  echo "== time per line (microseconds); flat means linear =="
  awk -F'|' '
    { key = $1; if (!(key in seen)) { seen[key] = 1; order[++n] = key }
      if (!($2 in hasSize)) { hasSize[$2] = 1; sizes[++m] = $2 }
      us[key, $2] = $3 * 1e6 / $2 }
    END {
      printf "%-36s", "job"; for (j = 1; j <= m; j++) printf " %12s", sizes[j] " l"; printf "\n"
      for (i = 1; i <= n; i++) {
        printf "%-36s", order[i]
        for (j = 1; j <= m; j++) printf " %12.3f", us[order[i], sizes[j]]
        printf "\n"
      } }' "$scaling_rows"
fi
