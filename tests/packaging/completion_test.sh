#!/usr/bin/env bash
# q720ctl's bash completion answers command lines as a shell would ask: COMP_WORDS and
# COMP_CWORD set, the function called, COMPREPLY read.
# completion_test.sh COMPLETION_SCRIPT Q720CTL
set -uo pipefail
script=$(realpath "$1") program=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
# shellcheck disable=SC1090
source "$script"

# Serial ports of their own, and a folder with a configuration, a PDF, a text file and a folder.
mkdir -p "$work/dev/serial/by-id" "$work/files/plant" && cd "$work/files" || exit 1
touch "$work/dev/ttyS0" "$work/dev/ttyUSB0" "$work/dev/ttyACM1" "$work/dev/console" \
    "$work/dev/serial/by-id/usb-FTDI_232R-if00" plant.qxc old.pdf notes.txt
# Outside a real completion compopt refuses to run: the answers are what is checked.
compopt() { :; }
_q720ctl_port_globs=("$work/dev/ttyS*" "$work/dev/ttyUSB*" "$work/dev/ttyACM*"
    "$work/dev/serial/by-id/*")

# The sorted answers to LINE, the cursor at its end.
answers() {
    local line=$1
    COMP_LINE=$line COMP_POINT=${#line}
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _q720ctl q720ctl "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

failures=0
expect() {
    local line=$1 want=$2 got
    got=$(answers "$line")
    if [[ $got != "$want" ]]; then
        echo "FAIL: '$line'"
        echo "  expected: $want"
        echo "  got:      $got"
        failures=$((failures + 1))
    fi
}

d=$work/dev
expect 'q720ctl ' 'calibrate check diff history info measure new read report serial set show write'
expect 'q720ctl re' 'read report'
expect 'q720ctl --' '--help --version'
expect 'q720ctl report plant.qxc --' '--help --help-all --landscape --language --output --page-size'
expect 'q720ctl report plant.qxc --language ' 'de en'
expect 'q720ctl report plant.qxc --page-size L' 'Legal Letter'
expect 'q720ctl report plant.qxc -o ' 'old.pdf plant'
expect 'q720ctl show ' 'plant plant.qxc'
expect 'q720ctl show plant.qxc ' ''
expect 'q720ctl diff plant.qxc ' 'plant plant.qxc'
expect 'q720ctl read --base ' 'plant plant.qxc'
expect 'q720ctl write plant.qxc --trace ' 'plant'
expect 'q720ctl measure --csv ' 'plant'
expect 'q720ctl read --port ' "$d/serial/by-id/usb-FTDI_232R-if00 $d/ttyACM1 $d/ttyS0 $d/ttyUSB0"
expect "q720ctl info -p $d/ttyU" "$d/ttyUSB0"
expect 'q720ctl measure --interval ' ''
expect 'q720ctl set plant.qxc mach' 'machineFactor='
expect 'q720ctl set plant.qxc limitLow' 'limitLow[0]= limitLow[1]= limitLow[2]= limitLow[3]='
expect 'q720ctl set plant.qxc relayA=2 relay3' 'relay3A= relay3B='
expect 'q720ctl set plant.qxc formatV' ''
expect 'q720ctl set -o out.qxc plant.qxc pass' 'passNumber='
expect 'q720ctl info --simulate=mo' 'model='
expect 'q720ctl info --simulate=model=720U,f' '720U,fault= 720U,firmware='
expect 'q720ctl measure --simulate=no-pace,actual=1500,ve' '1500,verbose'
expect 'q720ctl history ' 'show sync'
expect 'q720ctl history show --' '--database --help --help-all --json --output'
expect 'q720ctl history --serial 4711 --' '--database --help --help-all --json --serial'
expect 'q720ctl calibrate --port /dev/ttyS0 ' 'show'

# Every command (and history subcommand) offers exactly the options its --help lists.
for key in $("$program" --help | awk '/^Commands:$/ { on = 1; next } on && /^  [a-z]/ { print $1 }') \
    'history show' 'history sync'; do
    # shellcheck disable=SC2086 # the key's words are the command line
    want=$("$program" $key --help | awk '/^Options:$/ { on = 1; next } /^[A-Z]/ { on = 0 }
        on && /^  -/ { split(substr($0, 3), p, /  +/); n = split(p[1], names, /, /)
                       for (i = 1; i <= n; i++) { sub(/ .*/, "", names[i]); print names[i] } }' |
        grep -- '^--' | sort | tr '\n' ' ' | sed 's/ $//')
    expect "q720ctl $key --" "$want"
done

if ((failures > 0)); then
    echo "$failures command lines completed wrongly"
    exit 1
fi
echo "every command line completed as expected"
