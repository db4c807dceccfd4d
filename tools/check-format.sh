#!/usr/bin/env bash
# Every C++ file in the tree is as .clang-format (clang-format 14) writes it.
set -euo pipefail
root=${1:-.}
cd "$root"
mapfile -t files < <(git ls-files '*.h' '*.cpp' 2>/dev/null || find src tests bench fuzz -name '*.h' -o -name '*.cpp')
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run --Werror "${files[@]}" 2>"$report"; then
  grep -E "^[^ ].*: (error|warning):" "$report" | cut -d: -f1 | sort -u | sed 's/^/needs clang-format: /'
  exit 1
fi
echo "format ok (${#files[@]} files)"
