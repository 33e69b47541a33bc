#!/usr/bin/env bash
# The geometry window's dialogs under a real window manager: a private Xvfb
# display with openbox, and the window test that clicks the drawing while each
# dialog is open run on the xcb platform, where it also reads the window
# manager's stacking. Fails (never skips) when a tool is missing. A second
# argument runs other window tests there instead (a gtest filter).
#
#     window_manager_check.sh GEOMETRY_WINDOW_TESTS [FILTER]
set -u
tests=$1
filter=${2:-GeomWindowTest.DialogsBelongToTheWindowAndNeverLockIt}
for tool in Xvfb openbox xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "window manager check: $tool is not installed (run scripts/setup)"
    exit 1
  fi
done
work=$(mktemp -d)
cleanup() {
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "window manager check: Xvfb did not start: $(cat "$work/xvfb.log")"
  exit 1
fi
display=":$(head -n1 "$work/display")"
DISPLAY=$display openbox >"$work/openbox.log" 2>&1 &
wm=$!
sleep 1
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" \
  timeout 120 "$tests" --gtest_filter="$filter"
