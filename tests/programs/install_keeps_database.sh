#!/usr/bin/env bash
# Installs the build twice into a scratch prefix: the first installation gets the build's empty
# database, the second keeps the database the user has by then and refreshes everything else.
set -euo pipefail
build="$1"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
db="$prefix/osmir/Db"

cmake --install "$build" --prefix "$prefix" >/dev/null
cmp -s "$build/osmir/Db/osmir.db" "$db/osmir.db" || {
    echo "a new installation did not get the build's database" >&2
    exit 1
}

printf 'the persons of this office\n' >"$db/osmir.db"
rm "$db/xxvq.xml"
cmake --install "$build" --prefix "$prefix" >/dev/null
if [[ "$(cat "$db/osmir.db")" != "the persons of this office" ]]; then
    echo "installing again replaced the installed database" >&2
    exit 1
fi
[[ -f "$db/xxvq.xml" ]] || {
    echo "installing again did not restore the field definitions" >&2
    exit 1
}
