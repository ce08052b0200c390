#!/usr/bin/env bash
# Build the sanitize preset (AddressSanitizer and UndefinedBehaviorSanitizer,
# without the web engine) in build-sanitize, then run the engine's and the
# interface's tests under it. The test preset sets the sanitizers' options.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
cd "$ROOT"
if [ ! -f build-sanitize/CMakeCache.txt ]; then
    cmake --preset sanitize
fi
cmake --build --preset sanitize --parallel "$(nproc)"
ctest --preset sanitize --parallel "$(nproc)" --timeout 600
