#!/usr/bin/env bash
# Build a sanitizer preset (AddressSanitizer and UndefinedBehaviorSanitizer,
# without the web engine) and run its tests. The test presets set the
# sanitizers' options.
#
#   scripts/sanitize.sh           the engine's and the interface's tests, in build-sanitize
#   scripts/sanitize.sh engine    the engine's tests alone, in build-sanitize-engine (no Qt
#                                 is built: what .ci/run runs, about a third of the time)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
preset=sanitize
case "${1:-}" in
    "") ;;
    engine) preset=sanitize-engine ;;
    *) echo "usage: scripts/sanitize.sh [engine]" >&2; exit 2 ;;
esac
install_missing
cd "$ROOT"
if [ ! -f "build-$preset/CMakeCache.txt" ]; then
    cmake --preset "$preset"
fi
cmake --build --preset "$preset" --parallel "$(nproc)"
ctest --preset "$preset" --parallel "$(nproc)" --timeout 600
