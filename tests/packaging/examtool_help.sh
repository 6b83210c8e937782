# What examtool's own --help says it has, for the tests that hold its manual page and its
# completion to it. Sourced; EXAMTOOL is the program.

# The commands, one a line.
help_commands() {
    "$EXAMTOOL" --help | sed -n '/^Subcommands:/,$p' | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p'
}

# The options of command $1 (of the tool itself without $1), one a line: -o and --output alike.
help_options() {
    "$EXAMTOOL" ${1:+"$1"} --help | sed -nE 's/^ +(-[^ ]+).*/\1/p' | tr ',' '\n' | sort -u
}
