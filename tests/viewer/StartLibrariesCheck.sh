#!/bin/sh
# What a start of the viewer binds: no printing, PDF, TLS, Kerberos or
# network library. They come with libcups at the first print job and with the
# print module at the first preview or printer setup; the module itself
# finds everything it needs. With an X server, also what a real start up to
# the first paint loads (LD_DEBUG=files), plugins included.
set -eu
viewer="$1"
module="$2"
file="$3"
forbidden='libcups|libQt6PrintSupport|libQt6Pdf|libQt6Network|libgnutls|libssl|libcrypto|libkrb5|libgssapi|libk5crypto|libavahi|libopenjp2|libproxy'
status=0
if ldd "$viewer" | grep -E "$forbidden|not found"; then
  echo "FAIL: ldd $viewer lists the libraries above"
  status=1
fi
if ldd "$module" | grep "not found"; then
  echo "FAIL: the print module $module lacks the libraries above"
  status=1
fi
if ! ldd "$module" | grep -q libQt6PdfWidgets; then
  echo "FAIL: the print module $module does not bind Qt PDF"
  status=1
fi
if command -v xvfb-run >/dev/null 2>&1; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  # Set by the last env, just before the viewer: only its own loading is listed.
  XDG_CONFIG_HOME="$work/config" xvfb-run -a -s "-screen 0 1024x768x24" \
    env QT_QPA_PLATFORM=xcb VIVURE_EXIT_AFTER_FIRST_PAINT=1 timeout 60 \
    env LD_DEBUG=files LD_DEBUG_OUTPUT="$work/ld" "$viewer" "$file" >/dev/null 2>&1
  loaded="$(cat "$work"/ld.* 2>/dev/null | grep -o 'file=[^ ]*' | sort -u)"
  if [ -z "$loaded" ]; then
    echo "FAIL: no LD_DEBUG output of $viewer"
    status=1
  elif echo "$loaded" | grep -E "$forbidden"; then
    echo "FAIL: a start up to the first paint loads the libraries above"
    status=1
  fi
fi
exit $status
