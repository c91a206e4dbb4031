# Shared by the package stage's scripts (scripts/test-package-*.sh), which
# source it: the build they test, a scratch folder, and the check helpers
# that count and report results.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
build="${VELMORA_PACKAGE_BUILD_DIR:-build-package}"
program="$root/$build/src/velmora"
work="$(mktemp -d /tmp/velmora-package.XXXXXX)"
log="$work/log"
# A script that must undo something at exit (a package it installed) adds a
# command to this list.
at_exit=()
cleanup() {
  local command
  for command in "${at_exit[@]}"; do eval "$command"; done
  rm -rf "$work"
}
trap cleanup EXIT

passed=0 failed=0 skipped=0
# check NAME COMMAND...: runs the command, its output going to a log that is
# shown only when it fails.
check() {
  local name=$1
  shift
  if "$@" >"$log" 2>&1; then
    passed=$((passed + 1))
    echo "ok      $name"
  else
    failed=$((failed + 1))
    echo "FAILED  $name"
    sed 's/^/        /' "$log"
  fi
}
skip() {
  skipped=$((skipped + 1))
  echo "skipped $1 ($2)"
}
finish() {
  echo "$(basename "$0"): $passed passed, $failed failed, $skipped skipped"
  [ "$failed" = 0 ]
  exit
}
# expect_equal WHAT EXPECTED ACTUAL
expect_equal() {
  if [ "$2" != "$3" ]; then
    printf '%s: expected\n%s\ngot\n%s\n' "$1" "$2" "$3"
    return 1
  fi
}

# The release build every script tests (the default, static program); a
# script that finds it up to date only checks that.
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMORA_WERROR=ON \
  -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCHMARKS=OFF &&
  cmake --build "$build" -j"$(nproc)"; } >"$log" 2>&1; then
  cat "$log"
  echo "FAILED  build"
  failed=1
  finish
fi

# What the help screen declares: the options as "-x --long" and the help text
# of each, and the calculator names.
help_screen="$("$program" --help)"
options="$(sed -n 's/^    -\(.\), --\([a-z-]*\).*/-\1 --\2/p' <<<"$help_screen")"
option_texts="$(sed -n 's/^    -., --[a-z-]*\( <[A-Z_]*>\)\? *//p' <<<"$help_screen")"
calcs="$(sed -n 's/.*\[possible values: \([^]]*\)\].*/\1/p' <<<"$help_screen" | sed 's/, /\n/g')"

# expected_files PREFIX ZSH_DIR: what `cmake --install` puts under PREFIX.
expected_files() {
  printf '%s\n' "$1/bin/velmora" "$1/share/bash-completion/completions/velmora" \
    "$1/share/doc/velmora/LICENSE" "$1/share/doc/velmora/README.md" \
    "$1/share/fish/vendor_completions.d/velmora.fish" "$1/share/man/man1/velmora.1" \
    "$1/share/zsh/$2/_velmora" | sort
}
