#!/bin/sh
# Runs the game with the data folder DIR that several tests share in order, and passes only if the game exits
# with 0 and its output has TEXT: with_shared_data.sh DIR TEXT GAME ARGS...
data=$1; text=$2; game=$3; shift 3
out=$("$game" --data-dir "$data" "$@")
status=$?
printf '%s\n' "$out"
[ "$status" -eq 0 ] || { echo "exit status $status, expected 0" >&2; exit 1; }
printf '%s\n' "$out" | grep -qF -- "$text" || { echo "no line \"$text\" in the output" >&2; exit 1; }
