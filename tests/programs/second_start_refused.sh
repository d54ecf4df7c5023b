#!/usr/bin/env bash
# A second start of the desktop program while the first runs says so and ends by itself, with
# status 0, before it reads its program folder; the first keeps running. After the first is
# killed, the lock file and socket it leaves behind do not keep the next start from running.
# Every start writes its messages to its own file (OSMIR_PROMPT_LOG) instead of showing them.
set -euo pipefail
program="$1"
scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill -KILL "$pid" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "$1" >&2
    exit 1
}

# The lock file and socket of these starts only.
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
lock="$XDG_RUNTIME_DIR/OSMIR.lock"
socket="$XDG_RUNTIME_DIR/OSMIR"

home="$scratch/home"
cp -a "$(dirname "$program")/." "$home/"
exe="$home/$(basename "$program")"
# A folder without its database: a start that reaches the database from here fails loudly.
broken="$scratch/broken"
cp -a "$home/." "$broken/"
rm "$broken/Db/osmir.db"

# Starts the program in the background with its own message file; sets $started.
start_first() {
    OSMIR_PROMPT_LOG="$scratch/$1.log" "$exe" &
    started=$!
    pids+=("$started")
    for _ in $(seq 100); do
        if [[ -f "$lock" && "$(head -n 1 "$lock")" == "$started" ]]; then
            return
        fi
        kill -0 "$started" 2>/dev/null || fail "the $1 start ended by itself"
        sleep 0.1
    done
    fail "the $1 start did not take the lock"
}

# Starts the program from the folder without a database and expects it to be refused.
expect_refused() {
    local status=0
    OSMIR_PROMPT_LOG="$scratch/$1.log" timeout 20 "$broken/$(basename "$program")" || status=$?
    [[ $status -ne 124 ]] || fail "the $1 start did not end by itself"
    [[ $status -eq 0 ]] || fail "the $1 start ended with status $status: $(cat "$scratch/$1.log")"
    [[ "$(cat "$scratch/$1.log")" == $'Information\t提示\t程序已经运行!\t' ]] ||
        fail "the $1 start said: $(cat "$scratch/$1.log" 2>/dev/null)"
}

# A start that keeps running while the next one is refused, and says nothing itself.
start_and_refuse_the_next() {
    start_first "$1"
    expect_refused "$2"
    kill -0 "$started" 2>/dev/null || fail "the $1 start ended when the $2 was refused"
    [[ ! -e "$scratch/$1.log" ]] || fail "the $1 start said: $(cat "$scratch/$1.log")"
}

start_and_refuse_the_next first second
first=$started

# Killed, the first leaves its lock and socket behind; the next start runs all the same.
kill -KILL "$first"
wait "$first" || true
[[ -f "$lock" && -S "$socket" ]] || fail "the killed start left no lock and socket to test with"
start_and_refuse_the_next third fourth
third=$started

# Ended cleanly, it takes its lock and socket away.
kill -TERM "$third"
wait "$third"
[[ ! -e "$lock" && ! -e "$socket" ]] || fail "the lock or socket outlived the program"
