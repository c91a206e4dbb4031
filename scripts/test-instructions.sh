#!/usr/bin/env bash
# The compressor's instruction counts: the driver built in Release with the
# project's flags, run under valgrind's callgrind on fixed inputs, each count
# held to 1.5 times its figure in tests/instructions/figures.txt.
# With --update it writes the current counts there instead.
set -euo pipefail
trap 'echo "test-instructions.sh: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
build="${VELMORA_BUILD_DIR:-build-test}"
command -v valgrind >/dev/null || { echo "error: valgrind is missing: run scripts/install-deps" >&2; exit 1; }
cmake --preset ci -B "$build"
cmake --build "$build" -j"$(nproc)" --target velmora_compress_once
# The real ROMs from where the native build looks for them.
source scripts/roms-folder.sh
roms_dir="$(roms_folder "$build")"
compiler="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")"
python3 tests/instructions/check_instructions.py "$build/tests/instructions/velmora_compress_once" \
  tests/instructions/figures.txt --roms "$roms_dir" --compiler "$compiler" "$@"
