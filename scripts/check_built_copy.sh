#!/usr/bin/env bash
# Checks a built program the way an installed copy is checked: the program is
# copied into a fresh folder with the shipped data folder beside it, then the
# self-test runs on that copy (and must find its data there, frozen True),
# then each phase of the QA drive in a process of its own. Every run gets
# fresh temporary and application-data folders, and the reports and
# screenshots go to a folder outside the working tree, so that what the web
# engine leaves on disk is measured on folders nobody else uses.
#
#   scripts/check_built_copy.sh build/corvalen [REPORTS]
#
# Exit code: 0 when every run passed, else 1 (each failed run is named).
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: scripts/check_built_copy.sh PROGRAM [REPORTS] (no program at '${1:-}')" >&2
    exit 1
fi
BUILT="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
if [ $# -ge 2 ]; then
    REPORTS="$2"
else
    REPORTS="$(mktemp -d "${TMPDIR:-/tmp}/corvalen-reports.XXXXXX")" || exit 1
fi
mkdir -p "$REPORTS" || exit 1

# The installed-style copy: the program and its data folder, nothing else.
COPY="$(mktemp -d "${TMPDIR:-/tmp}/corvalen-copy.XXXXXX")" || exit 1
COPY="$(cd "$COPY" && pwd -P)" || exit 1
trap 'rm -rf "$COPY"' EXIT
cp "$BUILT" "$COPY/corvalen" || exit 1
cp -R "$ROOT/data" "$COPY/data" || exit 1
PROGRAM="$COPY/corvalen"
echo "Installed copy: $PROGRAM"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# The web engine refuses to run as root inside its sandbox; checks only.
export QTWEBENGINE_DISABLE_SANDBOX=1

failed=()

# Runs one check in fresh folders: name, time limit in seconds, needs a real
# display (yes/no), then the program's arguments.
run_check() {
    local name="$1" limit="$2" display="$3"
    shift 3
    # A check that needs a display gets a real X server of its own (the
    # offscreen platform's 800x800 screen is smaller than the window).
    local platform="$QT_QPA_PLATFORM" screen="" server=""
    if [ "$display" = yes ]; then
        if ! command -v Xvfb >/dev/null 2>&1; then
            failed+=("$name (needs Xvfb, Debian package xvfb)")
            echo "== $name"
            echo "   FAILED: Xvfb is not installed"
            return
        fi
        # The server picks a free display itself and writes its number
        # (-displayfd): two checks started at once on one machine never
        # take the same display, as a number chosen before the server
        # starts could. It is given 30 s to start on a busy machine.
        local number_file
        number_file="$(mktemp "${TMPDIR:-/tmp}/corvalen-display.XXXXXX")" || exit 1
        Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
        server=$!
        for _ in $(seq 1 300); do
            [ -s "$number_file" ] && break
            sleep 0.1
        done
        screen="$(tr -d '[:space:]' <"$number_file")"
        rm -f "$number_file"
        if [ -z "$screen" ]; then
            kill "$server" 2>/dev/null
            failed+=("$name (the X server did not start)")
            echo "== $name"
            echo "   FAILED: the X server did not start"
            return
        fi
        screen=":$screen"
        platform=xcb
    fi
    local home
    home="$(mktemp -d "${TMPDIR:-/tmp}/corvalen-run.XXXXXX")" || exit 1
    mkdir -p "$home/temp" "$home/local" "$home/roaming" "$home/config" "$home/data" "$home/cache" "$home/runtime" "$home/cwd"
    chmod 0700 "$home/runtime"
    echo "== $name"
    (
        cd "$home/cwd"
        env TEMP="$home/temp" TMP="$home/temp" TMPDIR="$home/temp" LOCALAPPDATA="$home/local" APPDATA="$home/roaming" \
            XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
            XDG_RUNTIME_DIR="$home/runtime" HOME="$home" QT_QPA_PLATFORM="$platform" \
            ${screen:+DISPLAY="$screen"} \
            timeout "$limit" "$PROGRAM" "$@" >"$REPORTS/$name.log" 2>&1
    )
    local code=$?
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    if [ $code -ne 0 ]; then
        failed+=("$name (exit $code)")
        echo "   FAILED with exit code $code; report in $REPORTS"
    else
        echo "   passed"
    fi
    rm -rf "$home"
}

run_check selftest 300 no --selftest "$REPORTS/selftest.txt"
# The copy must have run as installed, on its own data folder (a copy that
# fell back to the development tree's data would pass without saying so).
if ! grep -qx "frozen           True" "$REPORTS/selftest.txt" 2>/dev/null; then
    failed+=("selftest (the copy did not run as installed: no 'frozen True' line)")
    echo "   FAILED: no 'frozen           True' line in $REPORTS/selftest.txt"
fi
if ! grep -qxF "data directory   $COPY/data" "$REPORTS/selftest.txt" 2>/dev/null; then
    failed+=("selftest (the report does not name the copy's data folder $COPY/data)")
    echo "   FAILED: the report does not name the data folder $COPY/data"
fi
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
