# Bash completion for bexil: its commands, their options, the chips of its
# catalogue (as 'bexil chips --names' prints them, matched in any case; the
# thermometers after temperature), the connected boxes after -p, and files.
# production takes its one action, write, and then what write takes.
_bexil() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    local program=${COMP_WORDS[0]}
    local commands="chips list probe temperature erase unprotect blank-check read write verify production"
    local valued="-p --programmer -c --chip --offset --length --voltage --write-voltage --read-voltage --fill --org --count"
    COMPREPLY=()

    # The command, how many arguments follow it, and whether --chip names the chip.
    local command="" arguments=0 chip_option=0 i word
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ " $valued " == *" $word "* ]]; then
            [[ $word == -c || $word == --chip ]] && chip_option=1
            ((i++))
        elif [[ $word != -* || $word == - ]]; then
            if [[ -z $command ]]; then
                command=$word
            elif [[ $command == production && $arguments -eq 0 && $word == write ]]; then
                command="production write"
            else
                ((arguments++))
            fi
        fi
    done

    local chips="" name
    case $prev in
    -p | --programmer)
        mapfile -t COMPREPLY < <(compgen -W "$("$program" list 2>/dev/null)" -- "$cur")
        return
        ;;
    -c | --chip)
        chips=1
        ;;
    --offset | --length | --voltage | --write-voltage | --read-voltage | --fill | --count)
        return
        ;;
    --org)
        mapfile -t COMPREPLY < <(compgen -W "8 16" -- "$cur")
        return
        ;;
    esac

    if [[ -z $chips && $cur == -* ]]; then
        local options="-p --programmer -v --verbose -h --help"
        case $command in
        "") options+=" --version --all --json" ;;
        production) options+=" --count" ;;
        "production write") options+=" -c --chip --offset --length --voltage --write-voltage --read-voltage --org --fill" ;;
        chips) options+=" --names" ;;
        erase | unprotect | temperature) options+=" -c --chip" ;;
        blank-check) options+=" -c --chip --offset --length --org" ;;
        read) options+=" -c --chip --offset --length --voltage --write-voltage --read-voltage --org --force" ;;
        write) options+=" -c --chip --offset --length --voltage --write-voltage --read-voltage --org --no-verify --fill" ;;
        verify) options+=" -c --chip --offset --length --voltage --write-voltage --read-voltage --org --fill" ;;
        esac
        # Actions that run on every box at once and report in JSON lines.
        case $command in
        probe | erase | unprotect | blank-check | read | write | verify | production*) options+=" --all --json" ;;
        esac
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    if [[ -z $command ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
        return
    fi
    if [[ $command == production ]]; then
        mapfile -t COMPREPLY < <(compgen -W "write" -- "$cur")
        return
    fi
    case $command in
    erase | unprotect | blank-check | read | write | verify | temperature | "production write")
        [[ $arguments -eq 0 && $chip_option -eq 0 ]] && chips=1
        ;;
    esac
    if [[ -n $chips ]]; then
        # temperature takes the thermometers alone.
        local family=""
        [[ $command == temperature ]] && family=thermometer
        for name in auto $("$program" chips --names $family 2>/dev/null); do
            [[ ${name,,} == "${cur,,}"* ]] && COMPREPLY+=("$name")
        done
        return
    fi
    case $command in
    read | write | verify | "production write")
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        ;;
    esac
}
complete -F _bexil bexil
