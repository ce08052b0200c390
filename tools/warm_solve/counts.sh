#!/bin/sh
# Instructions of one warm solve of each worked example, counted by callgrind.
#   tools/warm_solve/counts.sh [BUILD_DIR] [PROBLEM...]
build=${1:-build}
[ $# -gt 0 ] && shift
tool="$build/tools/warm_solve/warm_solve"
ids=$*
if [ -z "$ids" ]; then
    ids=$(python3 -c 'import json; print(" ".join(json.load(open("data/examples.json"))["examples"]))')
fi
out=$(mktemp -d) || exit 1
for id in $ids; do
    valgrind --tool=callgrind --toggle-collect=measured_solve --callgrind-out-file="$out/$id.out" \
        "$tool" "$id" >/dev/null 2>"$out/$id.log" || { echo "$id failed"; cat "$out/$id.log"; continue; }
    printf '%-18s %12s\n' "$id" "$(sed -n 's/^summary: //p' "$out/$id.out")"
done
rm -rf "$out"
