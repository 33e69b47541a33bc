#!/usr/bin/env bash
# soffice-convert against a stand-in for LibreOffice: a run that dies by a
# signal is tried once more (and the log says so); a run that ends by itself
# is never repeated, whatever it wrote.
#
#   soffice_convert_test.sh PATH/TO/soffice-convert
set -uo pipefail
convert="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
# The stand-in: run number n (counted in $work/runs) does what the word n of
# $PLAN says: "abort" (killed by SIGABRT), "fail" (status 1, writes nothing),
# "empty" (status 0, an empty output), "ok" (status 0, the output).
cat >"$work/bin/soffice" <<'FAKE'
#!/usr/bin/env bash
outdir="" to="" files=()
while [ $# -gt 0 ]; do
  case "$1" in
    --outdir) outdir="$2"; shift 2 ;;
    --convert-to) to="$2"; shift 2 ;;
    -*) shift ;;
    *) files+=("$1"); shift ;;
  esac
done
n=$(( $(cat "$RUNS" 2>/dev/null || echo 0) + 1 ))
echo "$n" >"$RUNS"
read -r -a plan <<<"$PLAN"
step="${plan[$((n - 1))]:-ok}"
case "$step" in
  abort) echo "Fatal exception: Signal 6"; kill -ABRT $$ ;;
  fail) echo "Error: source file could not be loaded"; exit 1 ;;
esac
for f in "${files[@]}"; do
  base="$(basename "$f")"
  if [ "$step" = empty ]; then : >"$outdir/${base%.*}.${to%%:*}"; else echo converted >"$outdir/${base%.*}.${to%%:*}"; fi
done
FAKE
chmod +x "$work/bin/soffice"
echo "a,b" >"$work/in.csv"

failures=0
# plan, expected status, expected runs, text expected in stderr
check() {
  local plan="$1" want_status="$2" want_runs="$3" want_text="$4"
  rm -rf "$work/out" "$work/runs"
  local status=0
  PATH="$work/bin:$PATH" PLAN="$plan" RUNS="$work/runs" \
    bash "$convert" --to xlsx --outdir "$work/out" "$work/in.csv" 2>"$work/err" || status=$?
  local runs
  runs="$(cat "$work/runs" 2>/dev/null || echo 0)"
  if [ "$status" -ne "$want_status" ] || [ "$runs" -ne "$want_runs" ] ||
     { [ -n "$want_text" ] && ! grep -qF -- "$want_text" "$work/err"; }; then
    echo "FAIL: plan \"$plan\": status $status (want $want_status), runs $runs (want $want_runs)," \
         "stderr should hold \"$want_text\":"
    cat "$work/err"
    failures=$((failures + 1))
  fi
}
check "ok" 0 1 ""
check "abort ok" 0 2 "LibreOffice died by a signal (status 134); converting once more"
check "abort abort ok" 5 2 "LibreOffice wrote nothing"
check "fail ok" 5 1 "LibreOffice wrote nothing"
check "empty ok" 5 1 "LibreOffice wrote nothing"
# The retry is said in the log the caller may keep.
check "abort ok" 0 2 ""
grep -q "converting once more" "$work/out/.soffice.log" || { echo "FAIL: the log does not say so"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "soffice-convert: all cases pass"
exit "$failures"
