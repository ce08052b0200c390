#!/usr/bin/env bash
# Takes the window, reference-screen and upload galleries' shots of a build,
# or compares them against shots taken before:
#
#   tools/snapshot/compare_shots.sh BUILD_DIR OUT_DIR              # take them
#   tools/snapshot/compare_shots.sh BUILD_DIR OUT_DIR BEFORE_DIR...   # take and compare
#
# A shot the same to the byte as in any of the runs taken before is the same;
# one that differs from them all is compared pixel by pixel with the first
# (ImageMagick's compare) and the count of differing pixels printed. (Two runs
# taken before catch a shot whose anti-aliasing varies from run to run.) Some
# shots differ between any two runs of one build: the refused upload names its
# temporary folder, and the chooser's and the definitions' search fields may
# catch their clear buttons mid-fade.
set -euo pipefail
build=$(cd "$1" && pwd) out=$2
shift 2
befores=("$@")
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
(cd "$build" && CORVALEN_GALLERY_DIR="$out" ctest -R 'Gallery' -j4 --output-on-failure >/dev/null)
echo "$(ls "$out" | wc -l) shots in $out"
[ ${#befores[@]} -gt 0 ] || exit 0
status=0
for shot in "${befores[0]}"/*.png; do
    name=$(basename "$shot")
    if [ ! -f "$out/$name" ]; then
        echo "missing: $name"
        status=1
        continue
    fi
    same=0
    for before in "${befores[@]}"; do
        if cmp -s "$before/$name" "$out/$name"; then same=1; break; fi
    done
    if [ $same -eq 0 ]; then
        pixels=$(compare -metric AE "$shot" "$out/$name" /dev/null 2>&1 || true)
        echo "differs: $name ($pixels pixels)"
        case "$name" in upload-refused-doc.png | chooser-search-* | definitions-search-*) ;; *) status=1 ;; esac
    fi
done
[ $status -eq 0 ] && echo "identical but for the shots that differ between any two runs"
exit $status
