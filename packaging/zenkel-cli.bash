# Bash completion for zenkel-cli: commands, skills, options and formats.

_zenkel_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    local commands="skills level table combat help"
    local skills="combat cooking crafting firemaking fishing magic mining prayer runecrafting smithing woodcutting"
    local formats="text csv json"
    COMPREPLY=()

    if ((COMP_CWORD == 1)); then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "--help --version" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
        fi
        return 0
    fi

    local command=${COMP_WORDS[1]}
    [[ $command == --help ]] && command=help

    # Bash splits "--format=cs" at the "=" unless COMP_WORDBREAKS was changed,
    # so the value may come as its own word or glued to the option.
    if [[ $command == table ]]; then
        if [[ $prev == --format ]] && [[ $cur == = ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$formats")
            return 0
        fi
        if [[ $prev == --format ]] || { [[ $prev == = ]] && [[ ${COMP_WORDS[COMP_CWORD - 2]} == --format ]]; }; then
            mapfile -t COMPREPLY < <(compgen -W "$formats" -- "$cur")
            return 0
        fi
        if [[ $cur == --format=* ]]; then
            mapfile -t COMPREPLY < <(compgen -P --format= -W "$formats" -- "${cur#--format=}")
            return 0
        fi
    fi

    # Which positional argument the cursor is on: options and the value of
    # --format do not count, and after "--" everything does.
    local i word position=0 ended=""
    for ((i = 2; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -n $ended ]]; then
            ((position++))
        elif [[ $word == -- ]]; then
            ended=1
        elif [[ $word == --format ]]; then
            if [[ ${COMP_WORDS[i + 1]} == = ]]; then
                ((i += 2))
            else
                ((i++))
            fi
        elif [[ $word != --* ]]; then
            ((position++))
        fi
    done

    if [[ -z $ended ]] && [[ $cur == --* || $cur == - ]]; then
        if [[ $command == table ]]; then
            mapfile -t COMPREPLY < <(compgen -W "--format --help" -- "$cur")
        elif [[ $command != help ]]; then
            mapfile -t COMPREPLY < <(compgen -W "--help" -- "$cur")
        fi
        return 0
    fi

    case $command in
        help)
            ((position == 0)) && mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
            ;;
        table)
            # Skills go by name in any case, or by index.
            if ((position == 0)); then
                if [[ $cur == [0-9]* ]]; then
                    mapfile -t COMPREPLY < <(compgen -W "0 1 2 3 4 5 6 7 8 9 10" -- "$cur")
                else
                    mapfile -t COMPREPLY < <(compgen -W "$skills" -- "${cur,,}")
                fi
            fi
            ;;
    esac
    return 0
}

complete -F _zenkel_cli zenkel-cli
