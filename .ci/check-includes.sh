#!/usr/bin/env bash
# Checks that every folder under src/ is one layer and that the includes point one way:
#   app -> processing/ui, splitting/ui, toolpath/ui, transfer/ui -> widgets (the window kit) -> files
#   app, transfer/ui, cli -> transfer (serial transfer) -> files, common
#   app, */ui, cli -> files, processing, splitting, toolpath -> conversion -> common
# The pure core (common, conversion, processing, splitting, toolpath), the file layer and the
# command line include no Qt header: prelvan-cli loads no Qt (nor ICU) at start, and the windows
# reach the file layer through widgets/FileNames.h. A window's header is included only by the
# window's own files and the program body. The folders must not depend on each other in a circle.
# A folder's internal/ belongs to its layer; its headers are included only by that folder's .cpp
# files and by internal/ itself, never by a public header.
# Prints each wrong include and fails.
set -euo pipefail
cd "$(dirname "$0")/../src"

# What each folder may include besides itself.
declare -A allowed=(
  [common]=""
  [conversion]="common"
  [processing]="conversion common"
  [splitting]="conversion common"
  [toolpath]="conversion common"
  [files]="common"
  [transfer]="files common"
  [widgets]="files common"
  [processing/ui]="widgets processing files conversion common"
  [transfer/ui]="widgets transfer files common"
  [splitting/ui]="widgets splitting files conversion common"
  [toolpath/ui]="widgets toolpath files conversion common"
  [cli]="processing splitting toolpath transfer files conversion common"
  [app]="processing/ui splitting/ui toolpath/ui transfer/ui widgets processing splitting toolpath transfer files conversion common"
)
core_folders=" common conversion processing splitting toolpath "
qt_free_folders="$core_folders files transfer cli "

# A window header declares a window class (TForm1, TAboutBox ...) deriving from a Qt widget.
declare -A window_headers=()
while IFS= read -r header; do
  window_headers[${header#./}]=1
done < <(grep -rlE --include='*.h' '^class T[A-Za-z0-9_]* : public Q' . || true)
is_window_header() { [[ -n ${window_headers[$1]+set} ]]; }

errors=0
fail() {
  echo "wrong include: $1" >&2
  errors=$((errors + 1))
}
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

while IFS= read -r -d '' file; do
  folder=${file%/*}
  folder=${folder%/internal}
  if [[ -z ${allowed[$folder]+set} ]]; then
    fail "$file: the folder src/$folder/ has no place in .ci/check-includes.sh; add it to the rules"
    continue
  fi
  while IFS=: read -r line text; do
    if [[ $text =~ ^#include\ *\<(Q|Qt|Qsci/) ]]; then
      if [[ $core_folders == *" $folder "* ]]; then
        fail "src/$file:$line: ${text#\#include } - the pure core uses no Qt"
      elif [[ $qt_free_folders == *" $folder "* ]]; then
        fail "src/$file:$line: ${text#\#include } - the file layer and prelvan-cli use no Qt"
      fi
      continue
    fi
    [[ $text =~ ^#include\ *\"([a-z/]+)/([A-Za-z0-9_]+\.h)\" ]] || continue
    target_folder=${BASH_REMATCH[1]}
    target="$target_folder/${BASH_REMATCH[2]}"
    if [[ $target_folder == */internal ]]; then
      owner=${target_folder%/internal}
      if [[ ${file%/*} != "$target_folder" && ! ($file == "$owner"/*.cpp && ${file%/*} == "$owner") ]]; then
        fail "src/$file:$line: \"$target\" - an internal header is included only by the .cpp files of $owner/ and by $owner/internal/"
      fi
      target_folder=$owner
    fi
    echo "$folder $target_folder" >>"$edges"
    if is_window_header "$target"; then
      target_base=${target%.h}
      if [[ $file != "$target_base"* && $file != app/ProgramBody.cpp ]]; then
        fail "src/$file:$line: \"$target\" - only the program body (app/ProgramBody.cpp) includes another window's header"
      fi
      continue
    fi
    [[ $target_folder == "$folder" ]] && continue
    if [[ " ${allowed[$folder]} " != *" $target_folder "* ]]; then
      fail "src/$file:$line: \"$target\" - $folder may include only ${allowed[$folder]:-itself}${allowed[$folder]:+ and itself}"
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
