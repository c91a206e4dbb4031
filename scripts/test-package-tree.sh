#!/usr/bin/env bash
# The install tree and the man page: `cmake --install` puts every file in its
# place, and the man page renders without warnings and matches the help
# screen.
source "$(dirname "$0")/test-package-lib.sh"
package_begin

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
finish
