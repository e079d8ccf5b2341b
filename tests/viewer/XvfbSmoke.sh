#!/bin/sh
# Starts the viewer in a real X server (Xvfb, xcb platform) on a result file
# and lets it quit after the grid's first paint; fails on a crash or a hang.
set -eu
viewer="$1"
file="$2"
# Settings of its own, never the user's.
XDG_CONFIG_HOME="$(mktemp -d)"
export XDG_CONFIG_HOME
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
xvfb-run -a -s "-screen 0 1024x768x24" \
  env QT_QPA_PLATFORM=xcb VIVURE_EXIT_AFTER_FIRST_PAINT=1 timeout 60 "$viewer" "$file"
