#!/usr/bin/env bash
# The native suite again, built with AddressSanitizer, UndefinedBehaviorSanitizer and
# the standard library's assertions (the "sanitize" preset: a dynamically linked
# binary). Any report fails the stage: the runtimes stop at the first finding with a
# status no run of the tool uses, and a failed assertion aborts.
set -euo pipefail
trap 'echo "test-sanitize.sh: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
build="${VELMORA_SANITIZE_BUILD_DIR:-build-sanitize}"
cmake --preset sanitize -B "$build"
cmake --build "$build" -j"$(nproc)"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0:exitcode=86:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=86"
export LSAN_OPTIONS="exitcode=86"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
