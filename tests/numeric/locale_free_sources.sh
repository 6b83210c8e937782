#!/usr/bin/env bash
# No number in src/ is written or read by the C library's locale-bound routines or by a stream:
# numeric/ writes and reads them all (to_chars, from_chars), since Qt and Python callers set the
# user's locale, whose decimal separator may be a comma. By text: printf-family calls with a
# number's conversion, snprintf at all, strtod and its kin, CLI11's lexical_cast. By the compiler
# (clang-query over the build's compile commands): std::to_string of a floating value, and a
# number into or out of a stream.
# locale_free_sources.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
status=0

cd "$src"
conversion="%[-+ #0-9.*']*(hh|h|ll|l|L|z|j|t)?[diouxXeEfFgGaA]"
while IFS= read -r hit; do
    echo "src/$hit"
    status=1
done < <(grep -rnE --include='*.h' --include='*.cpp' \
             -e "\b(v?s|v?sn|v?f|v|v?as|v?d)printf\b" -e "\bprintf\b.*$conversion" \
             -e "\b(strto(d|f|ld)|ato(f|i|l|ll)|sto(d|f|ld)|v?s?scanf)\b" -e "\blexical_cast\b" \
             --exclude-dir=numeric . | sed 's|^\./||' |
         grep -vE "^[^:]+:[0-9]+:.*\bfprintf\(stderr, \"[^\"%]*(%s[^\"%]*)*\"" || true)

# The sources that could hold the compiler's matches: the files with a to_string or a shift
# operator, and the sources that include such a header.
mapfile -t candidates < <(grep -rlE 'to_string\(|<<|>>' --include='*.cpp' --include='*.h' . |
                          grep -v '^\./numeric/' | sed 's|^\./||')
sources=()
for file in "${candidates[@]}"; do
    if [[ $file == *.cpp ]]; then
        sources+=("$src/$file")
    else
        mapfile -t -O "${#sources[@]}" sources < <(grep -rlF "\"$file\"" --include='*.cpp' "$src")
    fi
done
mapfile -t sources < <(printf '%s\n' "${sources[@]}" | sort -u)
query=$(mktemp)
trap 'rm -f "$query"' EXIT
inSrc="isExpansionInFileMatching(\"^${src//./\\\\.}/\"), unless(isExpansionInFileMatching(\"/numeric/\"))"
number='anyOf(hasType(realFloatingPointType()), hasType(qualType(isInteger(), unless(isAnyCharacter()))))'
cat >"$query" <<QUERY
set output diag
m callExpr($inSrc, callee(functionDecl(hasName("::std::to_string"))), hasArgument(0, hasType(realFloatingPointType())))
m cxxOperatorCallExpr($inSrc, hasAnyOverloadedOperatorName("<<", ">>"), callee(cxxMethodDecl(ofClass(hasAnyName("::std::basic_ostream", "::std::basic_istream")))), hasArgument(1, $number))
QUERY
found=$(clang-query -p "$build" --extra-arg=-w -f "$query" "${sources[@]}" 2>&1) || true
if [ "$(grep -cE ' match(es)?\.$' <<<"$found")" -ne 2 ] || grep -qE '^Error|error:|^[0-9]+:[0-9]+: ' <<<"$found"; then
    echo "$found"
    exit 1
fi
if grep -q 'binds here' <<<"$found"; then
    grep -A2 'binds here' <<<"$found"
    status=1
fi
[ "$status" -eq 0 ] || echo "numbers above are written or read without numeric/ (number_text.h)"
exit "$status"
