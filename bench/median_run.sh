#!/usr/bin/env bash
# median_run.sh FIELD CMD ARGS...: runs the game command RUNS times (5 unless set) through eh_measure, each
# with a data folder of its own, and prints the median of field FIELD of eh_measure's line (1 the seconds,
# 2 the megabytes).
set -euo pipefail
field=$1; shift
measure=$(dirname "$0")/../build/release/bench/eh_measure
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for _ in $(seq "${RUNS:-5}"); do
  rm -rf "$data/store"
  "$measure" "$@" --data-dir "$data/store" 2>/dev/null | tail -n 1
done | sort -n -k"$field" | awk -v f="$field" -v n="${RUNS:-5}" 'NR == int((n + 1) / 2) { print $f }'
