#!/usr/bin/env bash
# Takes a snapshot with the snapshot program of a build, or compares a new
# one against one taken before:
#
#   tools/snapshot/compare.sh BUILD_DIR OUT_DIR              # take one
#   tools/snapshot/compare.sh BUILD_DIR OUT_DIR BEFORE_DIR   # take one and compare
#
# Each script PDF is turned into text with pdftotext (a PDF's own bytes
# carry its creation time); the comparison is diff -r over everything else.
set -euo pipefail
build=$1 out=$2 before=${3:-}
rm -rf "$out"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/tools/snapshot/snapshot" "$out" --pdf
for pdf in "$out"/scripts/*.pdf; do
    pdftotext -layout "$pdf" "${pdf%.pdf}.pdf.txt"
done
if [ -n "$before" ]; then
    if diff -r -x '*.pdf' -q "$before" "$out"; then
        echo "identical: $(find "$out" -type f ! -name '*.pdf' | wc -l) files"
    else
        echo "DIFFERENT (diff -r -x '*.pdf' $before $out)"
        exit 1
    fi
fi
