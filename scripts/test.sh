#!/usr/bin/env bash
# Install what is missing, build, then run every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
configure_and_build
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# The web engine refuses to run as root inside its sandbox; the tests only.
export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
