#!/bin/sh
# vivure --help and --version with no display at all: the text on standard
# output, nothing on standard error, status 0; status 1 when the text cannot
# be written. After "--" the same word is a file name, and the window needs
# a display again.
set -eu
vivure=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
ulimit -c 0
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$vivure" "$@"; }
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for option in --help -h; do
  headless "$option" >out 2>err || fail "$option: status $?"
  [ ! -s err ] || fail "$option wrote to standard error: $(cat err)"
  head -n 1 out | grep -q '^Aufruf: vivure ' || fail "$option: no usage line: $(head -n 1 out)"
  grep -q -- '--version' out || fail "$option does not list --version"
done

headless --version >out 2>err || fail "--version: status $?"
[ ! -s err ] || fail "--version wrote to standard error: $(cat err)"
[ "$(cat out)" = "vivure $version" ] || fail "--version printed: $(cat out)"

if [ -w /dev/full ]; then
  status=0
  headless --version >/dev/full 2>err || status=$?
  [ "$status" -eq 1 ] || fail "--version into a full output: status $status"
fi

status=0
headless -- --help >out 2>err || status=$?
[ "$status" -ne 0 ] || fail "-- --help started without a display"
! grep -q '^Aufruf:' out || fail "-- --help printed the help"
echo "help and version without a display: ok"
