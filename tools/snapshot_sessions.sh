#!/usr/bin/env bash
# Runs every session script (tests/sessions/*.keys, comment lines dropped) and
# the extra key strings in tools/snapshot_extra.keys through a zarvolin binary
# with the clock frozen, and keeps every file each run writes (screens on
# standard output, standard error, exit code, print-screen files) under OUT.
# Two snapshots of the same tree must be identical: diff -r OLD NEW shows what
# a change did to what the user sees and to every report file.
#   tools/snapshot_sessions.sh build/zarvolin /tmp/snap-before
set -euo pipefail
bin=$(realpath "$1")
out=$2
here=$(cd "$(dirname "$0")/.." && pwd)
command -v faketime >/dev/null || { echo "needs faketime (apt-get install faketime)" >&2; exit 2; }
rm -rf "$out"
mkdir -p "$out"
run() {
  local name=$1 keys=$2
  local d="$out/$name"
  mkdir -p "$d"
  (cd "$d" && printf '%s' "$keys" |
    FAKETIME='2027-01-01 12:00:00' TZ=UTC faketime -f '2027-01-01 12:00:00' "$bin" \
      >screen.txt 2>stderr.txt; echo $? >rc.txt) || true
}
for f in "$here"/tests/sessions/*.keys; do
  # The x keeps the trailing Returns a command substitution would strip.
  keys=$(grep -av '^#' "$f"; printf x)
  run "$(basename "$f" .keys)" "${keys%x}"
done
# One key string a line, printf escapes allowed (\n Return, \x10 Ctrl-P).
if [[ -f "$here/tools/snapshot_extra.keys" ]]; then
  n=0
  while IFS= read -r line; do
    [[ -z "$line" || "$line" == \#* ]] && continue
    n=$((n + 1))
    printf -v keys "$line"
    run "extra-$n" "$keys"
  done <"$here/tools/snapshot_extra.keys"
fi
