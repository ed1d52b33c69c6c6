#!/usr/bin/env bash
# Checks that the includes under src/ point one way:
#   cli -> processing, splitting, toolpath (pure core) -> conversion -> common
#   app -> everything but cli; platform is used by app, cli and the windows, and uses only common
#   and conversion
#   the pure core (common, conversion, toolpath, and processing/splitting but their windows)
#   includes neither Qt nor platform
#   a window's header is included only by the window's own files and the program body
# and that the folders depend on each other without a circle. Prints each wrong include and fails.
set -euo pipefail
cd "$(dirname "$0")/../src"

# What each kind of file may include, besides its own folder.
declare -A allowed=(
  [common]=""
  [conversion]="common"
  [processing]="conversion common"
  [splitting]="conversion common"
  [toolpath]="conversion common"
  [platform]="conversion common"
  [window]="conversion common platform"
  [cli]="processing splitting toolpath conversion common platform"
  [app]="processing splitting toolpath conversion common platform"
)
core_kinds=" common conversion processing splitting toolpath "

# A window header declares a window class (TForm1, TAboutBox ...) deriving from a Qt widget.
declare -A window_headers=()
while IFS= read -r header; do
  window_headers[${header#./}]=1
done < <(grep -rlE --include='*.h' '^class T[A-Za-z0-9_]* : public Q' . || true)
is_window_header() { [[ -n ${window_headers[$1]+set} ]]; }

# The kind of a file: its folder, or "window" for a window's files in a core folder.
kind_of() {
  local file=$1 folder=${1%%/*} base
  base=${file%.*}
  if [[ $folder == processing || $folder == splitting ]] && is_window_header "$base.h"; then
    echo window
  else
    echo "$folder"
  fi
}

errors=0
fail() {
  echo "wrong include: $1" >&2
  errors=$((errors + 1))
}
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

while IFS= read -r -d '' file; do
  folder=${file%%/*}
  kind=$(kind_of "$file")
  if [[ -z ${allowed[$kind]+set} ]]; then
    fail "$file: the folder src/$folder/ has no place in .ci/check-includes.sh; add it to the rules"
    continue
  fi
  while IFS=: read -r line text; do
    if [[ $text =~ ^#include\ *\<(Q|Qt|Qsci/) ]]; then
      [[ $core_kinds == *" $kind "* ]] && fail "src/$file:$line: ${text#\#include } - the pure core uses no Qt"
      continue
    fi
    [[ $text =~ ^#include\ *\"([a-z]+)/([^\"]+)\" ]] || continue
    target_folder=${BASH_REMATCH[1]}
    target="$target_folder/${BASH_REMATCH[2]}"
    echo "$folder $target_folder" >>"$edges"
    if is_window_header "$target"; then
      target_base=${target%.h}
      if [[ $file != "$target_base"* && $file != app/ProgramBody.cpp ]]; then
        fail "src/$file:$line: \"$target\" - only the program body (app/ProgramBody.cpp) includes another window's header"
      fi
      continue
    fi
    [[ $target_folder == "$folder" ]] && continue
    if [[ " ${allowed[$kind]} " != *" $target_folder "* ]]; then
      fail "src/$file:$line: \"$target\" - $kind code may include only ${allowed[$kind]:-its own folder}${allowed[$kind]:+ and its own folder}"
    fi
  done < <(grep -n '^#include' "$file" || true)
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort | tr '\n' '\0')

# Folder to folder, as the includes have it: tsort finds any circle.
if ! sort -u "$edges" | awk '$1 != $2' | tsort >/dev/null 2>"$edges.err"; then
  echo "the folders depend on each other in a circle:" >&2
  cat "$edges.err" >&2
  errors=$((errors + 1))
fi
rm -f "$edges.err"

if ((errors > 0)); then
  echo "$errors wrong include(s): see the rules at the top of .ci/check-includes.sh" >&2
  exit 1
fi
echo "includes: one-way, no circles"
