#!/usr/bin/env bash
# Starts the desktop program from a copy of its program folder, asks it to quit with SIGTERM,
# and expects a clean exit.
set -euo pipefail
program="$1"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# Its own lock file and socket, so that a program already running is not in the way.
export XDG_RUNTIME_DIR="$home/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cp -a "$(dirname "$program")/." "$home/"
"$home/$(basename "$program")" &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" || true
    echo "the program ended by itself before it was asked to quit" >&2
    exit 1
fi
kill -TERM "$pid"
wait "$pid"
