#!/usr/bin/env bash
# The page library exports its three entries and nothing else: no symbol of the core, of Qt or
# of the standard library's templates.
set -euo pipefail
library="$1"
expected=$'RenderPageToFile\nShowPageFromXml\nShowPageFromXmlP'
exported=$(nm -D --defined-only "$library" | awk '{ print $NF }' | sort)
if [[ "$exported" != "$expected" ]]; then
    echo "libQuorvel.so exports:" >&2
    echo "$exported" >&2
    echo "instead of:" >&2
    echo "$expected" >&2
    exit 1
fi
