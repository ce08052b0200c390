#!/usr/bin/env bash
# Install what is missing, build, run every test, then check the built
# program as an installed copy is checked (self-test and QA drive).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
configure_and_build
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# The web engine refuses to run as root inside its sandbox; the tests only.
export QTWEBENGINE_DISABLE_SANDBOX=1
status=0
(cd "$BUILD_DIR" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600) || status=1
"$ROOT/scripts/check_built_copy.sh" "$BUILD_DIR/corvalen" || status=1
exit $status
