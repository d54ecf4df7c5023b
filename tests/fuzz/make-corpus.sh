#!/usr/bin/env bash
# Remakes the seed corpora corpus/<target>/ from the readable files in seeds/, compressing with
# osmirctl. Usage: tests/fuzz/make-corpus.sh PATH/TO/osmirctl
# The sheet template target takes the template text as it stands.
# The package and INI targets take one leading byte: "0" for plain input, "1" for compressed.
# Inputs that once broke a target stay in the corpora beside these (named regression-*).
set -euo pipefail
osmirctl="$(realpath "$1")"
cd "$(dirname "$0")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p corpus/lzmareader corpus/packagedocument corpus/inifile corpus/sheettemplate

# Prefixes a file with its form byte.
with_form() { { printf '%s' "$1"; cat "$2"; } >"$3"; }

: >"$work/empty"
"$osmirctl" pack "$work/empty" corpus/lzmareader/empty.lzma
printf 'hello' >"$work/hello"
"$osmirctl" pack "$work/hello" corpus/lzmareader/hello.lzma
"$osmirctl" pack seeds/package.xml corpus/lzmareader/package.lzma
"$osmirctl" ini-pack seeds/codes.ini corpus/lzmareader/codes.db

for file in package.xml package-gbk.xml; do
    with_form 0 "seeds/$file" "corpus/packagedocument/$file"
done
with_form 1 corpus/lzmareader/package.lzma corpus/packagedocument/package.lzma

for file in codes.ini crlf.ini; do
    with_form 0 "seeds/$file" "corpus/inifile/$file"
done
iconv -f UTF-8 -t GBK seeds/codes.ini >"$work/codes-gbk.ini"
with_form 0 "$work/codes-gbk.ini" corpus/inifile/codes-gbk.ini
with_form 1 corpus/lzmareader/codes.db corpus/inifile/codes.db

cp seeds/sheet.cll corpus/sheettemplate/sheet.cll
printf 'osmir-sheet 1\nsize 256 4096\nhidden 1-4096\ncell A1:IV4096 border=1\n' >corpus/sheettemplate/largest.cll
