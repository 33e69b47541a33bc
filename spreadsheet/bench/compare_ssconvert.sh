#!/usr/bin/env bash
# Load, recalculate and save as .xlsx the benchmark workbook of
# make_formula_book.py (100,000 numbers, 20,000 formulas, written by openpyxl):
# our sheet_files_tool against Debian's ssconvert (package gnumeric), run in
# turn, each as a whole program. Prints the median of the runs of each.
#   compare_ssconvert.sh BUILD_BIN_DIR [RUNS]
set -euo pipefail
bin="${1:?BUILD_BIN_DIR, the bin folder of a build}" runs="${2:-7}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
command -v ssconvert >/dev/null || { echo "ssconvert is missing: apt-get install --no-install-recommends gnumeric" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/make_formula_book.py" "$work/book.xlsx"
seconds() { local t0 t1; t0=$(date +%s.%N); "$@" >/dev/null 2>&1; t1=$(date +%s.%N); echo "$t1 - $t0" | bc; }
ours=() theirs=()
for _ in $(seq "$runs"); do
  ours+=("$(seconds "$bin/sheet_files_tool" convert "$work/book.xlsx" "$work/ours.xlsx" 1)")
  theirs+=("$(seconds ssconvert --recalc "$work/book.xlsx" "$work/theirs.xlsx")")
done
median() {
  local middle=$((($# + 1) / 2))
  printf '%s\n' "$@" | sort -n | sed -n "${middle}p"
}
echo "sheet_files_tool convert: median $(median "${ours[@]}") s of $runs runs"
echo "ssconvert --recalc:       median $(median "${theirs[@]}") s of $runs runs"
