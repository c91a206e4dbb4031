#!/usr/bin/env bash
# The install tree, the Debian package and what a user gets from them: the
# files in their places, a man page that renders without warnings and matches
# the help screen, shell completions that load and offer every option, and a
# package that installs, runs and removes cleanly.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build="${VELMORA_PACKAGE_BUILD_DIR:-build-package}"
work="$(mktemp -d /tmp/velmora-package.XXXXXX)"
installed_by_us=0
cleanup() {
  if [ "$installed_by_us" = 1 ]; then dpkg -r velmora >/dev/null 2>&1; fi
  rm -rf "$work"
}
trap cleanup EXIT

passed=0 failed=0 skipped=0
log="$work/log"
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
  echo "$passed passed, $failed failed, $skipped skipped"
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

# --- Build -------------------------------------------------------------------
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMORA_WERROR=ON \
  -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCHMARKS=OFF &&
  cmake --build "$build" -j"$(nproc)"; } >"$log" 2>&1; then
  cat "$log"
  echo "FAILED  build"
  failed=1
  finish
fi
program="$root/$build/src/velmora"

# What the help screen declares: the options as "-x --long" and the help text
# of each, the positional argument's help text and the calculator names.
help_screen="$("$program" --help)"
options="$(sed -n 's/^    -\(.\), --\([a-z-]*\).*/-\1 --\2/p' <<<"$help_screen")"
option_texts="$(sed -n 's/^    -., --[a-z-]*\( <[A-Z_]*>\)\? *//p' <<<"$help_screen")"
calcs="$(sed -n 's/.*\[possible values: \([^]]*\)\].*/\1/p' <<<"$help_screen" | sed 's/, /\n/g')"

# --- Install tree ------------------------------------------------------------
expected_files() { # PREFIX ZSH_DIR
  printf '%s\n' "$1/bin/velmora" "$1/share/bash-completion/completions/velmora" \
    "$1/share/doc/velmora/LICENSE" "$1/share/doc/velmora/README.md" \
    "$1/share/fish/vendor_completions.d/velmora.fish" "$1/share/man/man1/velmora.1" \
    "$1/share/zsh/$2/_velmora" | sort
}
install_tree() { # PREFIX ZSH_DIR
  local stage="$work/stage$1"
  DESTDIR="$stage" cmake --install "$build" --prefix "$1" &&
    expect_equal "files installed under $1" "$(expected_files "$1" "$2")" \
      "$(cd "$stage" && find . -type f | sed 's/^\.//' | sort)" &&
    cmp "$stage$1/share/doc/velmora/README.md" README.md &&
    cmp "$stage$1/share/doc/velmora/LICENSE" LICENSE &&
    [ -x "$stage$1/bin/velmora" ]
}
check "install tree under /usr (zsh vendor-completions)" install_tree /usr vendor-completions
check "install tree under /usr/local (zsh site-functions)" install_tree /usr/local site-functions

# --- Man page ----------------------------------------------------------------
check "man page: mandoc -T lint shows nothing" \
  bash -c '[ -z "$(mandoc -T lint -W warning man/velmora.1 2>&1)" ]'
check "man page: groff -ww -man -z shows nothing" \
  bash -c '[ -z "$(groff -ww -man -z man/velmora.1 2>&1)" ]'
man_text() { MANWIDTH=1000 LC_ALL=C.UTF-8 man -l "$root/man/velmora.1" 2>"$work/man-err"; }
man_renders() {
  local text
  text="$(man_text)" || return 1
  [ ! -s "$work/man-err" ] || { cat "$work/man-err"; return 1; }
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "OUTPUT FILE NAMING" "EXIT STATUS" \
    ENVIRONMENT EXAMPLES "FILE FORMAT" "SEE ALSO"; do
    grep -qx "$section" <<<"$text" || { echo "no section $section"; return 1; }
  done
}
check "man page: man -l renders every section without warnings" man_renders
man_matches_help() {
  local text line
  text="$(man_text)" || return 1
  while read -r short long; do
    grep -qF -- "$short, $long" <<<"$text" || { echo "man page lacks $short, $long"; return 1; }
  done <<<"$options"
  while read -r line; do
    grep -qF -- "$line" <<<"$text" || { echo "man page lacks \"$line\""; return 1; }
  done <<<"$option_texts"$'\nCHIP-8 ROM'
  for status in 0 1 2 101; do
    grep -qE "^ +$status( |$)" <<<"$text" || { echo "man page lacks exit status $status"; return 1; }
  done
}
check "man page: every option and help text of the help screen" man_matches_help

# --- Completions from the source tree ----------------------------------------
# bash_complete FILE WORD...: what bash offers for the last word.
bash_complete() {
  bash -c 'source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _velmora
    printf "%s\n" "${COMPREPLY[@]}"' - "$@"
}
bash_completion() {
  local file=completions/velmora.bash
  expect_equal "complete -p velmora" "complete -F _velmora velmora" \
    "$(bash -c 'source "$1" && complete -p velmora' - "$file")" &&
    expect_equal "values of --calc" "$calcs" "$(bash_complete "$file" velmora --calc '')" &&
    expect_equal "values of --calc=" "$calcs" "$(bash_complete "$file" velmora --calc = '')" &&
    expect_equal "values of -c t" "$(grep '^t' <<<"$calcs")" "$(bash_complete "$file" velmora -c t)" &&
    expect_equal "options and --" "$({ tr ' ' '\n' <<<"$options"; echo --; } | sort)" \
      "$(bash_complete "$file" velmora - | sort)" &&
    expect_equal "FILE" "examples/smile.ch8" "$(bash_complete "$file" velmora -c ti89 examples/smile.c)" &&
    expect_equal "--output" "examples" "$(bash_complete "$file" velmora -o exa)" &&
    expect_equal "after --" "examples/smile.ch8" "$(bash_complete "$file" velmora -- examples/smile.c)" &&
    expect_equal "--var-name" "" "$(bash_complete "$file" velmora -v '')"
}
check "bash completion loads and offers options, calculators and files" bash_completion

# fish_complete [FILE] LINE: what fish offers (loading FILE first when given).
fish_complete() {
  if [ $# = 2 ]; then
    fish -c 'source $argv[1]; complete -C $argv[2]' "$1" "$2"
  else
    fish -c 'complete -C $argv[1]' "$1"
  fi | cut -f1
}
fish_completion() { # [FILE]
  fish -n completions/velmora.fish &&
    expect_equal "values of --calc" "$calcs" "$(fish_complete "$@" 'velmora --calc ')" &&
    expect_equal "options" "$(tr ' ' '\n' <<<"$options" | sort)" \
      "$(fish_complete "$@" 'velmora -' | sort)" &&
    expect_equal "--output" "examples/" "$(fish_complete "$@" 'velmora -o exa')" &&
    expect_equal "FILE" "examples/" "$(fish_complete "$@" 'velmora exa')"
}
if command -v fish >/dev/null; then
  check "fish completion offers options, calculators and files" fish_completion completions/velmora.fish
else
  skip "fish completion" "fish is not installed"
fi

# zsh_complete FPATH_DIR LINE: the completion listing zsh shows after a tab,
# driven through a pseudo-terminal.
zsh_complete() {
  timeout 20 zsh -f -c '
    zmodload zsh/zpty
    zpty z "TERM=dumb COLUMNS=200 zsh -f -i"
    zpty -w z "fpath=($1 \$fpath); autoload -U compinit; compinit -u -D; PS1=\">\""
    zpty -w -n z "$2"$'"'\t'"'
    local out all i
    # The line is shown again below the listing once zsh is done.
    for i in {1..100}; do
      sleep 0.1
      while zpty -r -t z out; do all+=$out; done
      [[ $all == *"$2"*"$2"* ]] && break
    done
    sleep 0.2
    while zpty -r -t z out; do all+=$out; done
    zpty -d z
    print -r -- "$all"' - "$@" | tr -d '\r'
}
zsh_completion() { # FPATH_DIR
  local listing word
  zsh -n completions/_velmora || return 1
  listing="$(zsh_complete "$1" 'velmora --calc ')"
  for word in $calcs; do
    grep -q "^$word " <<<"$listing" || { echo "no $word in:"; echo "$listing"; return 1; }
  done
  listing="$(zsh_complete "$1" 'velmora -')"
  for word in $options; do
    grep -qE -- "(^| )$word( |$)" <<<"$listing" || { echo "no $word in:"; echo "$listing"; return 1; }
  done
}
if command -v zsh >/dev/null; then
  check "zsh completion offers options and calculators" zsh_completion "$root/completions"
else
  skip "zsh completion" "zsh is not installed"
fi

# --- Debian package ----------------------------------------------------------
if ! (cd "$build" && cpack -G DEB) >"$log" 2>&1; then
  cat "$log"
  echo "FAILED  cpack -G DEB"
  failed=$((failed + 1))
  finish
fi
deb="$build/velmora_1.0.0_$(dpkg --print-architecture).deb"
package_metadata() {
  [ -f "$deb" ] || { ls "$build"/*.deb; return 1; }
  local field
  for field in Package:velmora Version:1.0.0 Section:utils Priority:optional; do
    expect_equal "${field%%:*}" "${field#*:}" "$(dpkg-deb -f "$deb" "${field%%:*}")" || return 1
  done
  dpkg-deb -f "$deb" Maintainer | grep -q '^The velmora developers <.*@.*>$' &&
    dpkg-deb -f "$deb" Description | head -1 | grep -q 'CHIP-8' &&
    [ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 2 ] &&
    expect_equal "files in the package" "$(expected_files /usr vendor-completions)" \
      "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's/^\.//' | sort)"
}
check "package $(basename "$deb"): metadata and files" package_metadata

if [ "$(id -u)" != 0 ]; then
  skip "dpkg -i, use and dpkg -r of the package" "needs root"
  finish
fi
if dpkg -s velmora >/dev/null 2>&1; then
  skip "dpkg -i, use and dpkg -r of the package" "velmora is already installed on this machine"
  finish
fi
package_files="$(expected_files /usr vendor-completions)"
installs() {
  dpkg -i "$deb" && installed_by_us=1 &&
    for f in $package_files; do [ -f "$f" ] || { echo "missing $f"; return 1; }; done
}
check "dpkg -i installs every file" installs
if [ "$installed_by_us" = 1 ]; then
  runs() {
    expect_equal "velmora -V" "velmora 1.0.0" "$(cd / && velmora -V)" &&
      expect_equal "command -v velmora" /usr/bin/velmora "$(command -v velmora)" &&
      cp examples/smile.ch8 "$work/smile.ch8" &&
      (cd "$work" && velmora -c ti89 smile.ch8) &&
      expect_equal "signature of smile.89y" '**TI89**' "$(head -c 8 "$work/smile.89y")"
  }
  check "installed velmora runs and converts" runs
  check "man velmora finds the installed page" \
    bash -c '[ "$(man -w velmora)" = /usr/share/man/man1/velmora.1 ] && [ -z "$(man --warnings velmora 2>&1 >/dev/null)" ]'
  if [ -f /usr/share/bash-completion/bash_completion ]; then
    check "bash-completion loads the installed completion on demand" \
      bash -c 'source /usr/share/bash-completion/bash_completion; complete -r velmora 2>/dev/null
        _completion_loader velmora; [ "$(complete -p velmora)" = "complete -F _velmora velmora" ]'
  else
    skip "bash-completion loader" "bash-completion is not installed"
  fi
  if command -v fish >/dev/null; then
    check "fish finds the installed completion" fish_completion
  fi
  if command -v zsh >/dev/null; then
    # Only zsh's own search path: the file has to be where zsh looks.
    check "zsh finds the installed completion" zsh_completion ""
  fi
  removes() {
    dpkg -r velmora && installed_by_us=0 &&
      expect_equal "status" "" "$(dpkg-query -W -f '${Status}' velmora 2>/dev/null | grep -v 'not-installed')" &&
      for f in $package_files /usr/share/doc/velmora; do
        [ ! -e "$f" ] || { echo "left behind: $f"; return 1; }
      done
  }
  check "dpkg -r removes every file" removes
fi
finish
