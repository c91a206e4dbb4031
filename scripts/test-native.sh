#!/usr/bin/env bash
# The native build with warnings as errors, its unit and end-to-end tests.
set -euo pipefail
trap 'echo "test-native.sh: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
build="${VELMORA_BUILD_DIR:-build-test}"
cmake --preset ci -B "$build"
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
