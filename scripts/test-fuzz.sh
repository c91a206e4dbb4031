#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (VELMORA_FUZZ_SECONDS, 60 by default), all at once. The stage fails on any
# finding; the input that caused it is kept under the temporary folder it
# names. Each run starts from a scratch copy of fuzz/corpus/<target>, which
# also holds the inputs of earlier findings, so those are replayed every time.
set -euo pipefail
trap 'echo "test-fuzz.sh: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
build="${VELMORA_FUZZ_BUILD_DIR:-build-fuzz}"
seconds="${VELMORA_FUZZ_SECONDS:-60}"
targets=(fuzz_compress fuzz_args fuzz_text fuzz_first_screen)

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_BUILD_FUZZERS=ON -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCHMARKS=OFF \
  -DVELMORA_STATIC=OFF -DVELMORA_WERROR=ON
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

work="$(mktemp -d "${TMPDIR:-/tmp}/velmora-fuzz.XXXXXX")"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
declare -A pids
for target in "${targets[@]}"; do
  mkdir -p "$work/$target/corpus" "$work/$target/findings"
  cp fuzz/corpus/"$target"/* "$work/$target/corpus/"
  # ROMs and command lines beyond 4096 bytes add nothing the targets check.
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=30 \
    -print_final_stats=1 -artifact_prefix="$work/$target/findings/" \
    "$work/$target/corpus" >"$work/$target/log" 2>&1 &
  pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
  if wait "${pids[$target]}"; then
    echo "$target: no finding in ${seconds}s;" \
      "$(grep -E '^stat::(number_of_executed_units|average_exec_per_sec):' "$work/$target/log" |
        tr '\n' ' ')"
  else
    failed=1
    echo "$target: FINDING (log and input in $work/$target)"
    tail -n 60 "$work/$target/log"
  fi
done
if [ "$failed" -eq 0 ]; then rm -rf "$work"; fi
exit "$failed"
