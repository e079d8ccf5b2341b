#!/bin/sh
# The accessibility check in its own D-Bus session (the accessibility bus is
# started on demand) and its own X server.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \
  timeout 120 /usr/bin/python3 "$here/AccessibilityCheck.py" "$@"
