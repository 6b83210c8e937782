#!/usr/bin/env bash
# The bash completion of examtool, as bash-completion runs it: commands, the options of each
# command (every one that the tool's --help lists), the files an option writes, and
# examinations for the inputs.
#
#   completion_test.sh EXAMTOOL COMPLETION_FILE
set -uo pipefail
EXAMTOOL=$1
source "$(dirname "$0")/examtool_help.sh"
source /usr/share/bash-completion/bash_completion
source "$2"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" && mkdir folder && touch ivanov.dat petrova.dat notes.txt old.png old.pdf old.edf old.csv ivanov.beats.json

# The candidates bash offers for the command line $1 (the cursor at its end), sorted, on one line.
complete_line() {
    local line=$1
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _examtool examtool "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | xargs
}

failures=0
expect() {
    local got
    got=$(complete_line "$1")
    if [ "$got" != "$2" ]; then
        echo "FAIL: '$1' offers '$got', not '$2'"
        failures=$((failures + 1))
    fi
}

expect "examtool " "--help --version analyze beats export reactivity render report review"
expect "examtool re" "reactivity render report review"
expect "examtool analyze " "folder ivanov.dat petrova.dat"
expect "examtool analyze ivanov.dat p" "petrova.dat"
expect "examtool render -o " "folder old.png"
expect "examtool render --output " "folder old.png"
expect "examtool render ivanov.dat --no-markers " "folder ivanov.dat petrova.dat"
expect "examtool report -o " "folder old.pdf"
expect "examtool report --dpi " ""
expect "examtool export --rate " ""
expect "examtool export --rate 500 --edf " "folder old.edf"
expect "examtool export --csv " "folder old.csv"
expect "examtool export --edf=" "folder old.edf"
expect "examtool beats ivanov.dat --rate 1000 --z0 " ""
expect "examtool beats ivanov.dat --rate 1000 --csv " "folder old.csv"
expect "examtool review ivanov.dat --rate 1000 -o " "folder old.pdf old.png"
expect "examtool review ivanov.dat --icg-gain " ""
expect "examtool export --gain " ""
expect "examtool beats ivanov.dat --corrections " "folder ivanov.beats.json none"
expect "examtool review ivanov.dat --corrections n" "none"
expect "examtool reactivity " "folder old.csv"
expect "examtool reactivity old.csv --page " "folder old.pdf"
expect "examtool reactivity old.csv --baseline " ""

# Every command and every option of --help completes; the lists must not come back empty.
commands=$(help_commands | xargs)
if [ "$(wc -w <<<"$commands")" -lt 6 ] || [ -z "$(help_options render)" ]; then
    echo "FAIL: commands or options not read from examtool --help"
    failures=$((failures + 1))
fi
for command in $commands; do
    offered=" $(complete_line "examtool $command -") "
    for option in $(help_options "$command"); do
        [ "$option" = "-h" ] && continue
        if [[ $offered != *" $option "* ]]; then
            echo "FAIL: examtool $command - does not offer $option"
            failures=$((failures + 1))
        fi
    done
    [[ " $(complete_line "examtool ") " == *" $command "* ]] || {
        echo "FAIL: examtool does not offer the command $command"
        failures=$((failures + 1))
    }
done

echo "$failures failed"
[ "$failures" -eq 0 ]
