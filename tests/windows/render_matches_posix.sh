#!/usr/bin/env bash
# korvane-render.exe and korvane-print.exe --preview under Wine give the pages of the POSIX build: the
# same text (pdftotext), box drawing and Cyrillic included, the font embedded, and the same pixels in
# PNG pages. Streams with CR LF and Ctrl+Z bytes also go through standard input, read as bytes.
# Usage: render_matches_posix.sh HOST_RENDER HOST_PRINT WINE RENDER_EXE PRINT_EXE
set -euo pipefail
host_render=$1 host_print=$2 wine=$3 render_exe=$4 print_exe=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/checks.sh"

# Both PDFs' text, page by page, and both sets of PNG pages, pixel by pixel.
compare_outputs() { # what, posix prefix, windows prefix
    local what=$1 posix=$2 windows=$3
    check "$what: PDF text" "$(pdftotext -layout "$posix.pdf" - | od -An -c)" \
        "$(pdftotext -layout "$windows.pdf" - | od -An -c)"
    check "$what: PDF pages" "$(pdfinfo "$posix.pdf" | grep '^Pages:')" "$(pdfinfo "$windows.pdf" | grep '^Pages:')"
    check "$what: font embedded" "DejaVuSansMono yes" \
        "$(pdffonts "$windows.pdf" | awk 'NR > 2 && $1 ~ /DejaVuSansMono$/ { print "DejaVuSansMono", $(NF - 4); exit }')"
    local pages page differing
    pages=$(find "$work" -name "$(basename "$posix")-*.png" | wc -l)
    check "$what: PNG pages" "$pages" "$(find "$work" -name "$(basename "$windows")-*.png" | wc -l)"
    for page in $(seq "$pages"); do
        differing=$(compare -metric AE "$posix-$page.png" "$windows-$page.png" null: 2>&1 || true)
        check "$what: PNG page $page, pixels that differ" 0 "$differing"
    done
}

# Each stream: a name, the character table, and its bytes (printf format).
streams=(
    "box-drawing 437 \\x1b@\\xc9\\xcd\\xcd\\xcb\\xcd\\xcd\\xbb\\r\\n\\xba\\x41\\x42\\xba\\xb0\\xb1\\xba\\r\\n\\xc8\\xcd\\xcd\\xca\\xcd\\xcd\\xbc\\r\\n"
    "cyrillic 866 \\x1b@\\x8f\\xe0\\xa8\\xa2\\xa5\\xe2,\\x20\\xac\\xa8\\xe0!\\r\\n\\x80\\x81\\x82\\x9f\\xa0\\xef\\xf0\\xf1\\r\\n"
    "modes 437 \\x1b@\\x0fcondensed\\x12\\r\\n\\x1bE\\x62old\\x1bF\\x20\\x1bW\\x01wide\\x1bW\\x00\\r\\n\\x1b-\\x01under\\x1b-\\x00\\x0c\\x1b4italic\\x1b5\\x1a\\r\\nsecond\\x20page\\r\\n"
)
for stream in "${streams[@]}"; do
    read -r name table bytes <<<"$stream"
    printf "$bytes" >"$work/$name.prn"
    "$host_render" --charset "$table" -o "$work/$name-posix.pdf" "$work/$name.prn" 2>/dev/null
    "$host_render" --charset "$table" -r 72 -o "$work/$name-posix.png" "$work/$name.prn" 2>/dev/null
    status=0
    "$wine" "$render_exe" --charset "$table" -o "$work/$name-windows.pdf" "$work/$name.prn" 2>"$work/stderr" ||
        status=$?
    check "$name: korvane-render.exe's exit status" 0 "$status"
    [ "$status" -eq 0 ] || cat "$work/stderr"
    "$wine" "$render_exe" --charset "$table" -r 72 -o "$work/$name-windows.png" - <"$work/$name.prn" 2>/dev/null ||
        true
    compare_outputs "$name" "$work/$name-posix" "$work/$name-windows"
done

# A text file through korvane-print's own job: the stream it makes and its pages.
for line in $(seq 70); do printf 'Line %d: \xc4\xc4\xb3 \x8f\xe0\xa8\xa2\xa5\xe2\r\n' "$line"; done >"$work/job.txt"
options=(-q --no-convert -m condensed --preview)
"$host_print" "${options[@]}" "$work/job-posix.pdf" "$work/job.txt" 2>/dev/null
"$host_print" "${options[@]}" "$work/job-posix.png" "$work/job.txt" 2>/dev/null
status=0
"$wine" "$print_exe" "${options[@]}" "$work/job-windows.pdf" "$work/job.txt" 2>"$work/stderr" || status=$?
check "korvane-print.exe --preview: exit status" 0 "$status"
[ "$status" -eq 0 ] || cat "$work/stderr"
"$wine" "$print_exe" "${options[@]}" "$work/job-windows.png" "$work/job.txt" 2>/dev/null || true
compare_outputs "korvane-print --preview" "$work/job-posix" "$work/job-windows"

echo "$failures of the checks failed"
[ "$failures" -eq 0 ]
