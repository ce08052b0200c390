#!/usr/bin/env bash
# Checks a built program the way an installed copy is checked: the self-test
# on the shipped data, then each phase of the QA drive in a process of its
# own. Every run gets fresh temporary and application-data folders, and the
# reports and screenshots go to a folder outside the working tree, so that
# what the web engine leaves on disk is measured on folders nobody else uses.
#
#   scripts/check_built_copy.sh build/corvalen [REPORTS]
#
# Exit code: 0 when every run passed, else 1 (each failed run is named).
set -uo pipefail

PROGRAM="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
REPORTS="${2:-$(mktemp -d "${TMPDIR:-/tmp}/corvalen-reports.XXXXXX")}"
mkdir -p "$REPORTS"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# The web engine refuses to run as root inside its sandbox; checks only.
export QTWEBENGINE_DISABLE_SANDBOX=1

failed=()

# Runs one check in fresh folders: name, time limit in seconds, needs a real
# display (yes/no), then the program's arguments.
run_check() {
    local name="$1" limit="$2" display="$3"
    shift 3
    local home
    home="$(mktemp -d "${TMPDIR:-/tmp}/corvalen-run.XXXXXX")"
    mkdir -p "$home/temp" "$home/local" "$home/roaming" "$home/config" "$home/data" "$home/cache" "$home/runtime" "$home/cwd"
    chmod 0700 "$home/runtime"
    local launcher=()
    if [ "$display" = yes ] && command -v xvfb-run >/dev/null 2>&1; then
        launcher=(xvfb-run -a -s "-screen 0 1920x1200x24")
    fi
    echo "== $name"
    (
        cd "$home/cwd"
        env TEMP="$home/temp" TMP="$home/temp" TMPDIR="$home/temp" LOCALAPPDATA="$home/local" APPDATA="$home/roaming" \
            XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
            XDG_RUNTIME_DIR="$home/runtime" HOME="$home" \
            timeout "$limit" "${launcher[@]}" "$PROGRAM" "$@" >"$REPORTS/$name.log" 2>&1
    )
    local code=$?
    if [ $code -ne 0 ]; then
        failed+=("$name (exit $code)")
        echo "   FAILED with exit code $code; report in $REPORTS"
    else
        echo "   passed"
    fi
    rm -rf "$home"
}

run_check selftest 300 no --selftest "$REPORTS/selftest.txt"
for phase in animations reading solver; do
    run_check "drive-$phase" 600 no --drive-animations "$REPORTS/drive-$phase.md" --drive-phase "$phase"
done
run_check drive-robust 600 yes --drive-animations "$REPORTS/drive-robust.md" --drive-phase robust
run_check drive-shots 600 yes --drive-animations "$REPORTS/drive-shots.md" "$REPORTS/shots" --drive-phase shots

echo "Reports: $REPORTS"
if [ ${#failed[@]} -gt 0 ]; then
    printf 'FAILED: %s\n' "${failed[@]}"
    exit 1
fi
