#!/usr/bin/env bash
# Takes the window, reference-screen and upload galleries' shots of a build,
# or compares them against shots taken before:
#
#   tools/snapshot/compare_shots.sh BUILD_DIR OUT_DIR              # take them
#   tools/snapshot/compare_shots.sh BUILD_DIR OUT_DIR BEFORE_DIR   # take and compare
#
# A shot whose bytes differ is compared pixel by pixel (ImageMagick's compare);
# the count of differing pixels is printed. Two shots differ between any two
# runs of one build: the refused upload names its temporary folder, and the
# chooser's search field may catch its clear button mid-fade.
set -euo pipefail
build=$(cd "$1" && pwd) out=$2 before=${3:-}
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
(cd "$build" && CORVALEN_GALLERY_DIR="$out" ctest -R 'Gallery' -j4 --output-on-failure >/dev/null)
echo "$(ls "$out" | wc -l) shots in $out"
[ -n "$before" ] || exit 0
status=0
for shot in "$before"/*.png; do
    name=$(basename "$shot")
    if [ ! -f "$out/$name" ]; then
        echo "missing: $name"
        status=1
    elif ! cmp -s "$shot" "$out/$name"; then
        pixels=$(compare -metric AE "$shot" "$out/$name" /dev/null 2>&1 || true)
        echo "differs: $name ($pixels pixels)"
        case "$name" in upload-refused-doc.png | chooser-search-*) ;; *) status=1 ;; esac
    fi
done
[ $status -eq 0 ] && echo "identical but for the shots that differ between any two runs"
exit $status
