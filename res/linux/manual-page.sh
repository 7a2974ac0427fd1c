#!/usr/bin/env bash
# Makes a program's manual page from its --help with help2man, plus the sections of its own
# that res/linux/man/NAME.h2m holds: manual-page.sh PROGRAM INCLUDE OUT.1 VERSION
# Writes OUT.1 and OUT.1.gz (gzip -9n, as Debian installs manual pages).
# q720ctl's page gains a section per command (and per history subcommand) from that command's
# own --help; the other programs' help texts are laid out by hand and kept as they are.
set -euo pipefail
program=$1 include=$2 out=$3 version=$4
name=$(basename "$program")
generated=$(mktemp)
trap 'rm -f "$generated"' EXIT

# Text for roff: backslashes kept, minus signs as the hyphens one types, no line taken as a
# request.
escape() { sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e 's/^/\\\&/'; }

# One command's QCommandLineParser help as a subsection: its usage line as the heading, the
# description filled (command lines of examples kept as they are), each option a tagged
# paragraph. -h, --help and --help-all are described once, under OPTIONS.
command_section() {
    "$program" "$@" --help | awk -v name="$name" '
        function esc(s) { gsub(/\\/, "\\e", s); gsub(/-/, "\\-", s); return "\\&" s }
        function flush() { if (names != "" && names !~ /^-h, --help$|^--help-all$/)
                               printf ".TP\n%s\n%s\n", tag, esc(text); names = ""; text = "" }
        NR == 1 { sub(/^Usage: /, ""); sub(/ +$/, ""); printf ".SS \"%s\"\n", $0; next }
        /^Options:$/ { part = "options"; next }
        /^Arguments:$/ { flush(); part = "arguments"; next }
        part == "" && /^$/ { print ".PP"; next }
        part == "" && /^q720ctl / { printf ".nf\n%s\n.fi\n", esc($0); next }
        part == "" { print esc($0); next }
        part == "options" && /^  -/ {
            flush()
            line = substr($0, 3)
            split(line, parts, /  +/)
            names = parts[1]
            text = substr(line, length(names) + 1); sub(/^ +/, "", text)
            tag = names
            gsub(/-/, "\\-", tag)
            gsub(/<[^>]*>/, "\\fI&\\fR", tag)
            gsub(/\\-\\-?[a-z][a-z-]*|\\-[a-z]/, "\\fB&\\fR", tag)
            next }
        part == "options" && /^   / { s = $0; sub(/^ +/, "", s); text = text " " s; next }
        END { flush() }'
}

if [ "$name" = q720ctl ]; then
    {
        # The overview: its description and the list of commands.
        echo '[=DESCRIPTION]'
        "$program" --help | awk '
            function esc(s) { gsub(/\\/, "\\e", s); gsub(/-/, "\\-", s); return "\\&" s }
            NR <= 2 { next }
            /^Commands:$/ { commands = 1; print ".PD 0"; next }
            commands && /^  [a-z]/ { line = substr($0, 3); cmd = line; sub(/ .*/, "", cmd)
                                     sub(/^[a-z]+ +/, "", line)
                                     printf ".TP\n\\fB%s\\fR\n%s\n", cmd, esc(line); next }
            /^$/ { if (commands) { commands = 0; print ".PD" } print ".PP"; next }
            { print esc($0) }'
        echo '[COMMANDS]'
        for command in $("$program" --help | awk '/^Commands:$/ { on = 1; next }
                                                   on && /^  [a-z]/ { print $1 }'); do
            command_section "$command"
            # Subcommands with their own --help, which the command's help names in quotes.
            for sub in $("$program" "$command" --help |
                grep -o "'q720ctl $command [a-z]\+" | awk '{ print $3 }' | sort -u); do
                command_section "$command" "$sub"
            done
        done
    } >"$generated"
else
    # The help text as it is laid out, its usage line being the synopsis.
    {
        echo '[=DESCRIPTION]'
        echo '.nf'
        "$program" --help | tail -n +2 | sed "/./,\$!d" | escape
        echo '.fi'
    } >"$generated"
fi

SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date -d "$(sed -n 's/^ -- .*>  //p' \
    "$(dirname "$0")/../../doc/debian/changelog" | head -1)" +%s)} \
    help2man --no-info --version-string="$version" --include="$generated" \
    --include="$include" --output="$out" "$program"
gzip -9n -c "$out" >"$out.gz"
