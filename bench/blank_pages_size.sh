#!/usr/bin/env bash
# The PDF that korvane-render makes of 50 KB of form feeds (51,200 blank pages): its size and its
# bytes per page. Given a second build folder (an older build, say), both are measured on the same
# stream and compared.
# Usage: bench/blank_pages_size.sh [BUILD_DIR [OTHER_BUILD_DIR]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
build=${1:-$root/build/bench}
ensure_built "$build" OFF korvane-render

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c 51200 /dev/zero | tr '\0' '\f' >"$work/blank.prn"

# Prints "bytes pages" of the PDF the build's korvane-render makes.
measure() {
    "$1/preview/korvane-render" -o "$work/blank.pdf" "$work/blank.prn" 2>"$work/err"
    echo "$(stat -c %s "$work/blank.pdf") $(sed -n 's/^Pages: //p' "$work/err")"
}

report() {
    awk -v what="$1" -v bytes="$2" -v pages="$3" \
        'BEGIN { printf "%-40s %6d pages %12d bytes %8.1f bytes/page\n", what, pages, bytes, bytes / pages }'
}

read -r bytes pages < <(measure "$build")
report "$build" "$bytes" "$pages"
if [ $# -ge 2 ]; then
    read -r other_bytes other_pages < <(measure "$2")
    report "$2" "$other_bytes" "$other_pages"
    awk -v a="$other_bytes" -v b="$bytes" 'BEGIN { printf "%s is %.1f times the size\n", "the second", a / b }'
fi
