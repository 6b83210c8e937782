#!/usr/bin/env bash
# Every examtool command under address space limits (ulimit -v) from the lowest at which the tool
# loads up to 1 GB: it ends with 0, or with 1 and "out of memory", never by a signal nor with
# another message. Three files on three jobs, so that three pages may be drawn at once.
# memory_limits_test.sh EXAMTOOL SAMPLES_DIR
set -uo pipefail
examtool=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$2/ivanov.dat" "$2/petrova.dat" "$work/"
cp "$2/ivanov.dat" "$work/third.dat"
cd "$work" || exit 1
files=(ivanov.dat petrova.dat third.dat)

# Below some limit the loader cannot map the libraries (status 127): that is no run of the tool.
lowest=16
while ((lowest < 1024)); do
    (ulimit -v $((lowest * 1024)) && exec "$examtool" --version) >/dev/null 2>&1
    (($? == 127)) || break
    lowest=$((lowest + 4))
done

commands=(
    "analyze ${files[*]} -j 3"
    "beats ${files[*]} --rate 500 -j 3"
    "render ${files[*]} -j 3 --output-dir out"
    "report ${files[*]} -j 3 --output-dir out"
    "export ${files[*]} --rate 500 --edf --wfdb --csv -j 3 --output-dir out"
    "review ${files[*]} --rate 500 -j 3 --output-dir out"
    "review ${files[*]} --rate 500 -j 3 -o all.pdf"
)
steps=16
failed=0
for ((step = 0; step < steps; ++step)); do
    megabytes=$((lowest + step * (1024 - lowest) / (steps - 1)))
    for command in "${commands[@]}"; do
        rm -rf out all.pdf
        # shellcheck disable=SC2086 # the command's words
        (ulimit -v $((megabytes * 1024)) && exec "$examtool" $command) >/dev/null 2>err
        status=$?
        # Besides "out of memory", only the batch's count and warnings may be said.
        other=$(grep -v -e 'out of memory$' -e '^examtool: [0-9]* succeeded, [0-9]* failed$' \
            -e ': warning: ' err)
        if ((status != 0)) && { ((status != 1)) || ! grep -q 'out of memory$' err ||
            [[ -n $other ]]; }; then
            echo "ulimit -v $((megabytes * 1024)) examtool $command: status $status"
            cat err
            failed=1
        fi
    done
done
echo "swept $steps limits from $lowest MB to 1024 MB"
exit "$failed"
