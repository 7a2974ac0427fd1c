#!/usr/bin/env bash
# Makes q720ctl's bash completion from its template and what the program itself says:
# make-completion.sh Q720CTL Q720SIM TEMPLATE OUT
# The commands come from its --help, each command's options (and the history subcommands')
# from that command's --help, the field names `set` takes from `show --json` of a new file,
# which prints them from the field table, and the items of --simulate=OPTIONS from q720-sim's
# --help. The template knows what each option's value is.
set -euo pipefail
program=$1 simulator=$2 template=$3 out=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

commands=$("$program" --help | awk '/^Commands:$/ { on = 1; next } on && /^  [a-z]/ { print $1 }')

# "-o, --output <FILE>" gives -o and --output, and both take a value.
options_of() { "$program" "$@" --help | awk '/^Options:$/ { on = 1; next } /^[A-Z]/ { on = 0 }
    on && /^  -/ { split(substr($0, 3), p, /  +/); n = split(p[1], names, /, /)
                   for (i = 1; i <= n; i++) { sub(/ .*/, "", names[i]); print names[i] (p[1] ~ /</ ? " value" : "") } }'; }

{
    echo "_q720ctl_commands='$(echo $commands)'"
    echo '_q720ctl_options() {'
    echo '    case $1 in'
    valued=()
    for command in $commands; do
        keys=("$command")
        for sub in $("$program" "$command" --help |
            grep -o "'q720ctl $command [a-z]\+" | awk '{ print $3 }' | sort -u); do
            keys+=("$command $sub")
        done
        for key in "${keys[@]}"; do
            # shellcheck disable=SC2086 # the key's words are the command line
            list=$(options_of $key)
            echo "    '$key') echo '$(echo $(awk '{ print $1 }' <<<"$list"))' ;;"
            valued+=($(awk '$2 == "value" { print $1 }' <<<"$list"))
        done
    done
    echo '    esac'
    echo '}'
    echo "_q720ctl_valued='$(printf '%s\n' "${valued[@]}" | sort -u | tr '\n' ' ' | sed 's/ $//')'"
    # The words a command takes first: its subcommands, or a word its usage line spells out
    # (calibrate show).
    echo '_q720ctl_words() {'
    echo '    case $1 in'
    for command in $commands; do
        words=$( { "$program" "$command" --help | grep -o "'q720ctl $command [a-z]\+" |
            awk '{ print $3 }'
            "$program" "$command" --help | head -1 | sed 's/.*\[options\]//' | tr ' ' '\n' |
            grep -x '[a-z]\+' || true; } | sort -u)
        [ -n "$words" ] && echo "    $command) echo '$(echo $words)' ;;"
    done
    echo '    esac'
    echo '}'
    "$program" new "$work/fields.qxc" >/dev/null
    # Every key but the format version is a field; a field of four takes an index.
    echo "_q720ctl_fields='$("$program" show "$work/fields.qxc" --json | awk -F'"' '
        NF >= 3 && $2 != "formatVersion" {
            if ($3 ~ /^: \[/) { for (i = 0; i < 4; i++) printf "%s[%d]= ", $2, i }
            else printf "%s= ", $2 }' | sed 's/ $//')'"
    # "model=CODE  ..." gives model=, "verbose  ..." verbose.
    echo "_q720ctl_simulate_items='$("$simulator" --help | sed -n 's/^      \([a-z][a-z-]*\)\(=\?\).*/\1\2/p' |
        tr '\n' ' ' | sed 's/ $//')'"
} >"$work/data"

sed -e "/@Q720CTL_DATA@/{r $work/data" -e 'd}' "$template" >"$out"
