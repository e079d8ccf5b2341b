#!/bin/sh
# The program itself finds its print module: started in a real X server
# (Xvfb, xcb), it opens the print dialog after its first paint, clicks
# "Vorschau" and ends once the first page is on the screen (the start-up
# benchmark's hook). A copy of the program without the module beside it or
# in its install folder shows the box instead, and ends cleanly.
#   FirstPreviewCheck.sh VIEWER FILE
set -eu
viewer="$1"
file="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Settings of its own, never the user's.
export XDG_CONFIG_HOME="$work/config"

preview() {
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    env QT_QPA_PLATFORM=xcb VIVURE_BENCH_FIRST_PREVIEW=1 timeout 60 "$1" "$file" >"$work/out" 2>"$work/err"
}

if ! preview "$viewer"; then
  echo "FAIL: $viewer showed no preview"
  cat "$work/out" "$work/err"
  exit 1
fi
grep '^Vorschau: ' "$work/out"

mkdir -p "$work/bin"
cp "$viewer" "$work/bin/vivure"
status=0
preview "$work/bin/vivure" || status=$?
if [ "$status" -ne 1 ] || ! grep -q '^Die Vorschau kann nicht gezeigt werden.$' "$work/err"; then
  echo "FAIL: without its module the copy ended with $status"
  cat "$work/out" "$work/err"
  exit 1
fi
grep -A1 '^Die Vorschau' "$work/err"
