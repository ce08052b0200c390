#!/usr/bin/env bash
# Install what is missing, build, run every test, then check the built
# program as an installed copy is checked (self-test and QA drive).
#
#   scripts/test.sh [cmake options]    e.g. -DCORVALEN_WITHOUT_WEB_ENGINE=ON
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
configure_and_build "$@"

# The tests of the paper reader, the drive's window checks and the
# Animations tab need these; a run without them would pass without a word.
missing=()
command -v Xvfb >/dev/null 2>&1 || missing+=("Xvfb (Debian package xvfb)")
command -v qpdf >/dev/null 2>&1 || missing+=("qpdf (Debian package qpdf)")
if [ "$(cache_value CORVALEN_WEB_ENGINE_IN_BUILD)" != "ON" ] && [ "$(cache_value CORVALEN_WITHOUT_WEB_ENGINE)" != "ON" ]; then
    missing+=("Qt WebEngine (Debian package qt6-webengine-dev; or build without it on purpose with -DCORVALEN_WITHOUT_WEB_ENGINE=ON)")
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "The tests cannot all run: missing $(IFS=';'; echo "${missing[*]}" | sed 's/;/, /g')." >&2
    exit 1
fi

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# The web engine refuses to run as root inside its sandbox; the tests only.
export QTWEBENGINE_DISABLE_SANDBOX=1
status=0
(cd "$BUILD_DIR" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600) || status=1
"$ROOT/scripts/check_built_copy.sh" "$BUILD_DIR/corvalen" || status=1
exit $status
