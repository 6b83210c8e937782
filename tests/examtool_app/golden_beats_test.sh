#!/usr/bin/env bash
# examtool beats over the example examinations and the real recordings kept in tests/, held to
# the outputs kept in tests/examtool_app/golden/ (JSON lines, beat and summary CSV, and what is said on
# stderr): a point, a value or a text that changes shows here as a difference. After a change of
# the analysis made on purpose, EXAMVIEW_UPDATE_GOLDEN=1 writes them anew; commit them with the
# figures of bench/beats_accuracy beside.
#
#   golden_beats_test.sh EXAMTOOL SOURCE_DIR
set -euo pipefail
examtool=$1
cd "$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

data=tests/beats/data
beats() {
    local name=$1
    shift
    local status=0
    "$examtool" beats "$@" --corrections none -o "$work/$name.jsonl" --csv "$work/$name.csv" \
        --summary-csv "$work/$name-summary.csv" 2>"$work/$name.stderr" || status=$?
    echo "exit status $status" >>"$work/$name.stderr"
}
beats examples samples/ivanov.dat samples/petrova.dat --rate 1000
beats icg-1000hz "$data/ea_1_n.dat" "$data/ea_2_n.dat" "$data/raw_1_n_00.dat" \
    "$data/raw_2_s_00.dat" --rate 1000 --icg-gain 0.0005 --z0 25
beats icg-500hz "$data/vp1_0.dat" --rate 500 --icg-gain 0.0005 --z0 25

failed=0
for output in "$work"/*; do
    golden=tests/examtool_app/golden/$(basename "$output")
    if [ "${EXAMVIEW_UPDATE_GOLDEN:-}" = 1 ]; then
        cp "$output" "$golden"
    elif ! diff -u "$golden" "$output"; then
        failed=1
    fi
done
exit $failed
