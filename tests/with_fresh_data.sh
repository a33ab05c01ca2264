#!/bin/sh
# Runs the game with a data folder of its own, removed afterwards, so tests never touch the player's.
# With --expect-exit N first, the run passes only if the game exits with N.
game=$1; shift
want=0
if [ "$1" = "--expect-exit" ]; then want=$2; shift 2; fi
data=$(mktemp -d)
"$game" --data-dir "$data" "$@"
status=$?
rm -rf "$data"
[ "$status" -eq "$want" ] || { echo "exit status $status, expected $want" >&2; exit 1; }
