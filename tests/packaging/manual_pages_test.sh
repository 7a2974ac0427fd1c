#!/usr/bin/env bash
# Every command and option a program's --help names stands in its manual page: q720ctl's
# options each in the section of their command. manual_pages_test.sh BIN_DIR MAN_DIR PROGRAM...
set -uo pipefail
bin=$1 man=$2
shift 2

# The page's text without roff's escapes and fonts.
plain() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\[,\/&%]//g' -e 's/\\e/\\/g' "$1"; }
# Long and short option names in a help text (or a page's text).
options() { grep -oE -- '(^|[][ ,(|])--?[a-z][a-z-]*' | sed 's/^[^-]*//' | sort -u; }
# The options a QCommandLineParser help lists under "Options:".
listed() { awk '/^Options:$/ { on = 1; next } /^[A-Z]/ { on = 0 }
    on && /^  -/ { split(substr($0, 3), p, /  +/); n = split(p[1], names, /, /)
                   for (i = 1; i <= n; i++) { sub(/ .*/, "", names[i]); print names[i] } }'; }

failures=0
missing() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

for program in "$@"; do
    page=$man/$program.1
    if [ ! -s "$page" ]; then
        missing "no manual page $page"
        continue
    fi
    text=$(plain "$page")
    for section in 'EXIT STATUS' FILES EXAMPLES; do
        grep -q "^\.SH \"\?$section" "$page" || missing "$program: no $section section"
    done
    if [ "$program" != q720ctl ]; then
        for option in $("$bin/$program" --help | options); do
            grep -q -- "$option\b" <<<"$text" || missing "$program: $option is not in its page"
        done
        continue
    fi
    commands=$("$bin/q720ctl" --help | awk '/^Commands:$/ { on = 1; next } on && /^  [a-z]/ { print $1 }')
    [ -n "$commands" ] || missing "q720ctl --help lists no commands"
    for option in $("$bin/q720ctl" --help | options); do
        grep -q -- "$option\b" <<<"$text" || missing "q720ctl: $option is not in its page"
    done
    for command in $commands; do
        keys=("$command")
        for sub in $("$bin/q720ctl" "$command" --help | grep -o "'q720ctl $command [a-z]\+" |
            awk '{ print $3 }' | sort -u); do
            keys+=("$command $sub")
        done
        for key in "${keys[@]}"; do
            # The section of this command: from its heading to the next heading.
            section=$(awk -v key="q720ctl $key [options]" '/^\.S[SH] /{ on = index($0, "\"" key) == 5 }
                on' <<<"$text")
            if [ -z "$section" ]; then
                missing "q720ctl $key has no section in the page"
                continue
            fi
            # Each option of the command is described under a tag of its own.
            tags=$(awk '/^\.TP$/ { getline; print }' <<<"$section")
            # shellcheck disable=SC2086 # the key's words are the command line
            for option in $("$bin/q720ctl" $key --help | listed); do
                case $option in
                -h | --help | --help-all) grep -q -- "$option\b" <<<"$text" ;;
                *) grep -q -- "$option\b" <<<"$tags" ;;
                esac || missing "q720ctl $key: $option is not in its section"
            done
        done
    done
done

if ((failures > 0)); then
    echo "$failures commands or options missing from the manual pages"
    exit 1
fi
echo "every command and option is in its manual page"
