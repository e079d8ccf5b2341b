#!/bin/sh
# A manual page carries the date SOURCE_DATE_EPOCH gives, not the clock's, and
# the same sources give the same bytes a second later.
set -eu
cmake=$1
script=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
SOURCE_DATE_EPOCH=0 "$cmake" "$@" -DOUTPUT="$work/first.1.gz" -P "$script"
sleep 1
SOURCE_DATE_EPOCH=0 "$cmake" "$@" -DOUTPUT="$work/second.1.gz" -P "$script"
cmp "$work/first.1.gz" "$work/second.1.gz" || fail "two runs a second apart differ"
heading=$(gzip -dc "$work/first.1.gz" | grep '^\.TH ')
case "$heading" in
  *'"Januar 1970"'*) ;;
  *) fail "SOURCE_DATE_EPOCH=0 gave: $heading" ;;
esac
echo "reproducible: $heading"
