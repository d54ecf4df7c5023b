#!/usr/bin/env bash
# The checks the window test asks of its pictures, on fixed pictures of a second start's message:
# hanzi drawn with the program's faces are found, the same message drawn as boxes (the program
# started without a CJK face) and a text that is not shown are not, a character no installed face
# has is refused, and a blank picture counts as one colour.
set -euo pipefail
grab="$1"
pictures="$2"
fail() {
    echo "$1" >&2
    exit 1
}

# The exit status of find-text on a picture and a text.
find_status() {
    local status=0
    "$grab" find-text "$pictures/$1" "$2" >/dev/null 2>&1 || status=$?
    echo "$status"
}

# A character of a private use plane, which no installed face has.
no_face=$'\U000F0000'
cases=(
    "message-hanzi.png|程序已经运行!|0"
    "message-hanzi.png|OK|0"
    "message-boxes.png|程序已经运行!|1"
    "message-hanzi.png|程序未经运行!|1"
    "blank.png|程序已经运行!|1"
    "message-hanzi.png|程序$no_face|3"
)
for case in "${cases[@]}"; do
    IFS='|' read -r picture text expected <<<"$case"
    status=$(find_status "$picture" "$text")
    [[ "$status" == "$expected" ]] ||
        fail "find-text $picture \"$text\": exit status $status, not $expected"
done

[[ "$("$grab" colours "$pictures/blank.png")" == 1 ]] || fail "a blank picture is not one colour"
colours=$("$grab" colours "$pictures/message-hanzi.png")
((colours > 8)) || fail "the message has only $colours colours"
