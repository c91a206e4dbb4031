# bash completion for velmora, the CHIP-8 ROM to TI calculator link file converter.
# Works on its own and with the bash-completion package (which loads it from
# share/bash-completion/completions/velmora when velmora is first completed).

_velmora_files() {
    compopt -o filenames 2>/dev/null
    local IFS=$'\n'
    COMPREPLY=($(compgen -f -- "$1"))
}

_velmora() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()

    # bash splits "--calc=ti" into "--calc", "=", "ti" by default.
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    else
        case $cur in
            --*=*)
                prev=${cur%%=*}
                cur=${cur#*=}
                ;;
        esac
    fi

    # After "--" every word is the ROM path, even one that begins with "-".
    local i
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} == -- ]]; then
            _velmora_files "$cur"
            return
        fi
    done

    case $prev in
        -c | --calc)
            COMPREPLY=($(compgen -W 'ti89 ti92p v200' -- "$cur"))
            return
            ;;
        -o | --output)
            _velmora_files "$cur"
            return
            ;;
        -v | --var-name | -f | --folder)
            # Free text: nothing sensible to offer.
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--calc --folder --help --output --var-name --version --' -- "$cur"))
        [[ $cur == - ]] && COMPREPLY+=(-c -f -h -o -v -V)
        return
    fi
    _velmora_files "$cur"
}

complete -F _velmora velmora
