#!/usr/bin/env bash
# Checks that every C++ source is formatted by .clang-format (clang-format 14, Debian 12's
# clang-format package). On a difference it names the files and prints the command that fixes them.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}

mapfile -t files < <(find src tests bench \( -name '*.h' -o -name '*.cpp' \) | sort)
# One run over all files; each difference is reported as "file:line:col: error: ...".
mapfile -t unformatted < <("$clang_format" --dry-run --Werror "${files[@]}" 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if ((${#unformatted[@]} > 0)); then
  echo "not formatted as .clang-format asks: ${unformatted[*]}" >&2
  echo "fix with:  $clang_format -i ${unformatted[*]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format asks"
