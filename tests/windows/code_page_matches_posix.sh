#!/usr/bin/env bash
# korvane-print.exe under Wine (CharToOemBuffA) against the POSIX build (its tables), in each given
# locale, which chooses the code-page pair on both systems: every byte of a line must come out the same.
# Usage: code_page_matches_posix.sh HOST_KORVANE_PRINT WINE KORVANE_PRINT_EXE LOCALE...
set -euo pipefail
host=$1 wine=$2 exe=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One line of every byte but the line ends and the end mark, which the reader takes.
for byte in $(seq 0 255); do
    case $byte in 10 | 13 | 26) continue ;; esac
    printf "\\x$(printf %02x "$byte")"
done >"$work/all.txt"

failed=0
for locale in "$@"; do
    env -u KORVANE_CODEPAGES LC_ALL="$locale" "$host" -q -o "$work/posix.prn" "$work/all.txt"
    env -u KORVANE_CODEPAGES LC_ALL="$locale" "$wine" "$exe" -q -o "$work/windows.prn" "$work/all.txt"
    if [ "$(stat -c %s "$work/posix.prn")" != "$(stat -c %s "$work/windows.prn")" ]; then
        echo "$locale: streams differ in length"
        failed=1
        continue
    fi
    # offset, POSIX, Windows (octal)
    if ! cmp -l "$work/posix.prn" "$work/windows.prn" >"$work/differences"; then
        awk -v locale="$locale" '{ printf "%s: offset %d: POSIX %s, Windows %s (octal)\n", locale, $1, $2, $3 }' \
            "$work/differences"
        failed=1
    fi
    echo "$locale: $(wc -l <"$work/differences") bytes differ"
done
exit "$failed"
