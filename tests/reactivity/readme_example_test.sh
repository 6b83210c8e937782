#!/usr/bin/env bash
# The README's example of examtool reactivity, run as it is written in a copy of
# tests/reactivity/data: what it prints is what the README shows, so that it cannot go stale.
#
#   readme_example_test.sh EXAMTOOL SOURCE_DIR
set -euo pipefail
examtool=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir"/tests/reactivity/data/* "$work"
mkdir "$work/bin"
ln -s "$(realpath "$examtool")" "$work/bin/examtool"

# The indented block that runs examtool reactivity: its "$ " lines are the commands, the others
# what they print.
block=$(awk '/^    \$ examtool reactivity /{inside=1} inside && !/^    /{exit} inside{print substr($0, 5)}' \
    "$source_dir/README.md")
[ -n "$block" ] || { echo "FAIL: the README has no example of examtool reactivity"; exit 1; }
expected=$(grep -v '^\$ ' <<<"$block")
printed=$(cd "$work" && PATH="$work/bin:$PATH" && while IFS= read -r command; do
    bash -c "${command#\$ }"
done < <(grep '^\$ ' <<<"$block"))
if [ "$printed" != "$expected" ]; then
    echo "FAIL: the README's example of examtool reactivity prints otherwise:"
    diff <(echo "$expected") <(echo "$printed") || true
    exit 1
fi
# The outputs it names are there: the JSON lines of the two persons and the line across them,
# and a page of each in the PDF.
[ "$(wc -l <"$work/reactivity.jsonl")" -eq 3 ] || { echo "FAIL: not three JSON lines"; exit 1; }
pages=$(pdfinfo "$work/reactivity.pdf" | awk '/^Pages:/{print $2}')
[ "$pages" = 2 ] || { echo "FAIL: $pages pages, not 2"; exit 1; }
echo "the README's example of examtool reactivity prints what it shows"
