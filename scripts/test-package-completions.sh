#!/usr/bin/env bash
# The shell completions for bash, zsh and fish: each loads and offers every
# option, the calculator names and files. Checks the files of the source tree,
# or, given "installed", the completions of an installed package as each shell
# finds them on its own.
source "$(dirname "$0")/test-package-lib.sh"
package_begin
mode="${1:-source}"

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

if [ "$mode" = installed ]; then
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
  finish
fi

check "bash completion loads and offers options, calculators and files" bash_completion
if command -v fish >/dev/null; then
  check "fish completion offers options, calculators and files" fish_completion completions/velmora.fish
else
  skip "fish completion" "fish is not installed"
fi
if command -v zsh >/dev/null; then
  check "zsh completion offers options and calculators" zsh_completion "$root/completions"
else
  skip "zsh completion" "zsh is not installed"
fi
finish
