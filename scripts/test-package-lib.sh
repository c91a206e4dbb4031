# Shared by the package stage's scripts (scripts/test-package-*.sh), which
# source it and then call package_begin: the build they test, a scratch
# folder, what the help screen declares, and the check helpers that count
# and report results. Sourcing it only defines functions.

# package_begin: enters the source tree, makes the scratch folder $work
# (removed at exit, after the script's own package_on_exit when it defines
# one), builds the release program $program, and reads its help screen.
package_begin() {
  set -uo pipefail
  cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1
  root=$PWD
  build="${VELMORA_PACKAGE_BUILD_DIR:-build-package}"
  program="$root/$build/src/velmora"
  work="$(mktemp -d /tmp/velmora-package.XXXXXX)"
  log="$work/log"
  passed=0 failed=0 skipped=0
  trap package_cleanup EXIT
  package_build
  read_help_screen
}

package_cleanup() {
  if declare -F package_on_exit >/dev/null; then package_on_exit; fi
  rm -rf "$work"
}

# package_build: the release build every script tests (the default, static
# program); a script that finds it up to date only checks that. A failed
# build ends the script.
package_build() {
  if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMORA_WERROR=ON \
    -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCHMARKS=OFF &&
    cmake --build "$build" -j"$(nproc)"; } >"$log" 2>&1; then
    cat "$log"
    echo "FAILED  build"
    failed=1
    finish
  fi
}

# read_help_screen: what the help screen declares: $options, the options as
# "-x --long"; $option_texts, the help text of each; $calcs, the calculator
# names, one a line.
read_help_screen() {
  local help_screen
  help_screen="$("$program" --help)"
  options="$(sed -n 's/^    -\(.\), --\([a-z-]*\).*/-\1 --\2/p' <<<"$help_screen")"
  option_texts="$(sed -n 's/^    -., --[a-z-]*\( <[A-Z_]*>\)\? *//p' <<<"$help_screen")"
  calcs="$(sed -n 's/.*\[possible values: \([^]]*\)\].*/\1/p' <<<"$help_screen" | sed 's/, /\n/g')"
}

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

# expected_files PREFIX ZSH_DIR: what `cmake --install` puts under PREFIX.
expected_files() {
  printf '%s\n' "$1/bin/velmora" "$1/share/bash-completion/completions/velmora" \
    "$1/share/doc/velmora/LICENSE" "$1/share/doc/velmora/README.md" \
    "$1/share/fish/vendor_completions.d/velmora.fish" "$1/share/man/man1/velmora.1" \
    "$1/share/zsh/$2/_velmora" | sort
}

# run_cpack GENERATOR: writes that package of the build; a failure ends the
# script.
run_cpack() {
  if ! (cd "$build" && cpack -G "$1") >"$log" 2>&1; then
    cat "$log"
    echo "FAILED  cpack -G $1"
    failed=$((failed + 1))
    finish
  fi
}

# reference_file: what the build's own velmora makes of the example, for the
# packaged ones to match; prints its path.
reference_file() {
  local reference="$work/reference.89y"
  [ -f "$reference" ] || "$program" -c ti89 -o "${reference%.89y}" "$root/examples/smile.ch8"
  echo "$reference"
}

# is_static FILE / is_dynamic FILE / is_stripped FILE (grep reads all of
# readelf's output, so that readelf never dies of a closed pipe)
has_interpreter() { readelf -lW "$1" | grep 'program interpreter' >/dev/null; }
needs_libraries() { readelf -dW "$1" | grep NEEDED >/dev/null; }
is_static() { ! has_interpreter "$1" && ! needs_libraries "$1"; }
is_dynamic() { has_interpreter "$1" && needs_libraries "$1"; }
is_stripped() { ! readelf -SW "$1" | grep -E ' \.(symtab|debug_info) ' >/dev/null; }

# copy_source DEST: the source tree as git sees it (committed, changed and new
# files, not the ignored ones such as build folders), copied into DEST, for a
# second build in another place; outside a git checkout, every file but the
# build folders and the web page's npm packages.
copy_source() {
  mkdir -p "$1" || return 1
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$root" ls-files -z --cached --others --exclude-standard |
      (cd "$root" && tar --null --ignore-failed-read -T - -cf -) | tar -xf - -C "$1"
  else
    tar -C "$root" --exclude=./.git --exclude='./build*' --exclude=./web/node_modules -cf - . | tar -xf - -C "$1"
  fi
}

# archive_listing FILE / archive_extract FILE DIR: the members of a .deb,
# .tar.gz or .zip with their modes, owners, sizes and times, and the members
# unpacked (a .deb's control files under DEBIAN/).
archive_listing() {
  case "$1" in
    *.deb)
      echo "ar members:" && ar tv "$1" &&
        echo "control:" && dpkg-deb --ctrl-tarfile "$1" | tar -tvf - &&
        echo "data:" && dpkg-deb -c "$1" ;;
    *.tar.gz) tar -tzvf "$1" ;;
    *.zip) unzip -Z -l "$1" ;;
  esac
}
archive_extract() {
  mkdir -p "$2" &&
    case "$1" in
      *.deb) dpkg-deb -R "$1" "$2" ;;
      *.tar.gz) tar -xzf "$1" -C "$2" ;;
      *.zip) python3 -m zipfile -e "$1" "$2" ;;
    esac
}

# explain_difference FIRST SECOND: how two builds of a package differ: the
# two listings side by side where they differ, then each member whose bytes
# differ; and diffoscope's report when it is installed.
explain_difference() {
  local scratch
  scratch="$(mktemp -d /tmp/velmora-difference.XXXXXX)"
  echo "$1 and $2 differ"
  echo "listings (- the first, + the second):"
  diff -u --label first --label second <(archive_listing "$1" 2>&1) <(archive_listing "$2" 2>&1) |
    sed '1,2d'
  archive_extract "$1" "$scratch/first" && archive_extract "$2" "$scratch/second"
  (cd "$scratch" && diff -rq first second) | sed -n \
    -e 's|^Files first/\(.*\) and second/.* differ$|member differs: \1|p' \
    -e 's|^Only in first\(/\(.*\)\)\?: \(.*\)$|only in the first: \2/\3|p' \
    -e 's|^Only in second\(/\(.*\)\)\?: \(.*\)$|only in the second: \2/\3|p' | sed 's|: /|: |'
  if diff -rq "$scratch/first" "$scratch/second" >/dev/null &&
    [ "$(archive_listing "$1")" = "$(archive_listing "$2")" ]; then
    echo "same members, same listing: the compression or the archive's own headers differ"
  fi
  if command -v diffoscope >/dev/null; then
    diffoscope --text - "$1" "$2" | head -200
  fi
  rm -rf "$scratch"
}

# same_package FIRST SECOND: true when the two files are byte for byte the
# same; otherwise says how they differ.
same_package() {
  cmp -s "$1" "$2" || { explain_difference "$1" "$2"; return 1; }
}
