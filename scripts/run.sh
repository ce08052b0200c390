#!/usr/bin/env bash
# Install what is missing, build the program (not the tests: scripts/test.sh
# builds those), then run it with the arguments given.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
BUILD_TARGET=corvalen configure_and_build
exec "$BUILD_DIR/corvalen" "$@"
