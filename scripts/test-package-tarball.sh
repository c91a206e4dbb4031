#!/usr/bin/env bash
# The portable tarball that cpack writes, as a user gets it: unpacked into a
# fresh prefix and into ~/.local, where the program, its man page and its
# completions are found with nothing configured.
source "$(dirname "$0")/test-package-lib.sh"
package_begin
run_cpack TGZ

tarball="$build/velmora-1.0.0-linux-$(uname -m).tar.gz"
reference="$(reference_file)"
prefix="$work/prefix"
tarball_files() {
  [ -f "$tarball" ] || { ls "$build"/*.tar.gz; return 1; }
  # No folder of its own around the files: it unpacks straight into a prefix.
  expect_equal "files in the tarball" "$(expected_files "" site-functions)" \
    "$(tar -tzf "$tarball" | grep -v '/$' | sed 's|^\(\./\)\?|/|' | sort)"
}
check "tarball $(basename "$tarball"): the install tree, ready to unpack into a prefix" tarball_files
tarball_program() {
  mkdir -p "$prefix" && tar -xzf "$tarball" -C "$prefix" &&
    is_static "$prefix/bin/velmora" && is_stripped "$prefix/bin/velmora" &&
    expect_equal "velmora -V" "velmora 1.0.0" "$(env -i "$prefix/bin/velmora" -V)" &&
    env -i "$prefix/bin/velmora" -c ti89 -o "$work/unpacked" "$root/examples/smile.ch8" &&
    cmp "$work/unpacked.89y" "$reference"
}
check "tarball: velmora is static, stripped, and converts as the build's does" tarball_program
# man finds a page beside a program on PATH (PREFIX/bin, PREFIX/share/man),
# so nothing has to be configured after unpacking.
tarball_man() {
  expect_equal "man -w velmora" "$prefix/share/man/man1/velmora.1" \
    "$(env -u MANPATH PATH="$prefix/bin:/usr/bin:/bin" man -w velmora)" &&
    expect_equal "warnings" "" \
      "$(env -u MANPATH PATH="$prefix/bin:/usr/bin:/bin" man --warnings velmora 2>&1 >/dev/null)"
}
check "tarball: man velmora renders the unpacked page, found through PATH" tarball_man
# Unpacked into ~/.local, bash and fish find the completions in their
# per-user folders there.
tarball_home_completions() {
  local home="$work/home"
  local -a user=(env -u XDG_DATA_HOME -u BASH_COMPLETION_USER_DIR HOME="$home"
    PATH="$home/.local/bin:/usr/bin:/bin")
  mkdir -p "$home/.local" && tar -xzf "$tarball" -C "$home/.local" &&
    expect_equal "bash" "complete -F _velmora velmora" "$("${user[@]}" bash -c '
      source /usr/share/bash-completion/bash_completion; _completion_loader velmora; complete -p velmora')" &&
    { ! command -v fish >/dev/null ||
      expect_equal "fish" "$calcs" "$("${user[@]}" fish -c 'complete -C "velmora --calc "' | cut -f1)"; }
}
if [ -f /usr/share/bash-completion/bash_completion ]; then
  check "tarball: unpacked into ~/.local, bash and fish find its completions" tarball_home_completions
else
  skip "tarball completions under ~/.local" "bash-completion is not installed"
fi
finish
