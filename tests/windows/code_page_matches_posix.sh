#!/usr/bin/env bash
# CharToOemBuffA under Wine's Russian locale (1251/866) against the iconv table of the POSIX build:
# every byte that the table maps exactly must come out the same; where the table has no counterpart
# ('?') Windows may choose its own best fit.
# Usage: code_page_matches_posix.sh HOST_KORVANE_PRINT WINE KORVANE_PRINT_EXE
set -euo pipefail
host=$1 wine=$2 exe=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One line of every byte but the line ends and the end mark.
for byte in $(seq 0 255); do
    case $byte in 10 | 13 | 26) continue ;; esac
    printf "\\x$(printf %02x "$byte")"
done >"$work/all.txt"

"$host" -q --codepages 1251:866 -o "$work/posix.prn" "$work/all.txt"
LC_ALL=ru_RU.UTF-8 "$wine" "$exe" -q -o "$work/windows.prn" "$work/all.txt"

[ "$(stat -c %s "$work/posix.prn")" = "$(stat -c %s "$work/windows.prn")" ] || {
    echo "streams differ in length"
    exit 1
}
cmp -l "$work/posix.prn" "$work/windows.prn" >"$work/differences" || true # offset, POSIX, Windows (octal)
exact=$(awk '$2 != 77' "$work/differences" | wc -l)
best_fit=$(awk '$2 == 77' "$work/differences" | wc -l)
awk '$2 != 77 { printf "offset %d: POSIX %s, Windows %s (octal)\n", $1, $2, $3 }' "$work/differences"
echo "$exact mismatches among exactly mapped bytes; $best_fit bytes without a POSIX mapping differ"
[ "$exact" -eq 0 ]
