#!/usr/bin/env bash
# Every #include of a source room names its own room or one below it: the rooms from the ground
# floor up, as the design keeps them. The programs (the window, the review window, the command line
# and the Python module) share the top floor, and none includes another's room. A room that is not
# in the list fails too, so that a new one takes its place here. examview/ is the generated version
# header, below every room.
# layout_test.sh SOURCE_DIR
set -euo pipefail
rooms=(examview numeric exam output canvas beats sheets corrections export plot markers print commands
       analysis reactivity review_page reactivity_page jobs qt options)
programs=(examview_app examreview_app examtool_app python)
declare -A floor
for i in "${!rooms[@]}"; do
    floor[${rooms[$i]}]=$i
done
for program in "${programs[@]}"; do
    floor[$program]=${#rooms[@]}
done

cd "$1"
status=0
for dir in */; do
    room=${dir%/}
    if [[ -z ${floor[$room]+set} ]]; then
        echo "src/$room: a room that the order does not list"
        status=1
    fi
done
while IFS=: read -r file line text; do
    room=${file%%/*}
    included=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$text")
    [[ $included == */* ]] || continue
    to=${included%%/*}
    if [[ -z ${floor[$to]+set} ]]; then
        echo "src/$file:$line: includes $included, of no room in the order"
        status=1
    elif ((${floor[$to]} > ${floor[$room]:-0})); then
        echo "src/$file:$line: $room/ includes $included, a room above it"
        status=1
    elif [[ $to != "$room" ]] && ((${floor[$to]} == ${#rooms[@]})); then
        echo "src/$file:$line: $room/ includes $included, another program's room"
        status=1
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' . |
         sed 's|^\./||')
exit "$status"
