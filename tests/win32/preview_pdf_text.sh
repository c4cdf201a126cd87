#!/usr/bin/env bash
# The PDF that the Windows preview window saved (korvane_win32_window_tests) holds the job's text, page
# by page: pdftotext gives back every line of the job's file (ANSI 1251, Cyrillic included), in order.
# Usage: preview_pdf_text.sh PDF   (the job's file is PDF.txt)
set -euo pipefail
pdf=$1
[ -f "$pdf" ] || { echo "FAILED: no $pdf"; exit 1; }
[ -f "$pdf.txt" ] || { echo "FAILED: no $pdf.txt"; exit 1; }
expected=$(iconv -f CP1251 -t UTF-8 "$pdf.txt" | tr -d '\r')
# The page's text, one line each, without the margin's spaces.
actual=$(pdftotext -layout "$pdf" - | tr -d '\f' | sed -e 's/^ *//' -e 's/ *$//' | grep -v '^$')
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
status=0
if [ "$actual" != "$expected" ]; then
    echo "FAILED: the PDF's text is not the job's"
    diff <(echo "$expected") <(echo "$actual") | head -20
    status=1
fi
if [ "$pages" != 2 ]; then
    echo "FAILED: $pages pages, expected 2"
    status=1
fi
[ "$status" -eq 0 ] && echo "ok: $(echo "$actual" | wc -l) lines on $pages pages"
exit "$status"
