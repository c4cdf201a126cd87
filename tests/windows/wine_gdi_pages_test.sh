#!/usr/bin/env bash
# korvane-print.exe --render through GDI: Wine's PostScript driver prints the pages on a queue of a
# private CUPS scheduler, whose raw printer keeps the PostScript. Its text (ghostscript's txtwrite)
# must be the job's, one sheet per form page; --offset moves the ink; the remembered choice in the
# registry is followed unless --raw says otherwise, and a damaged one gives raw bytes and a message.
# Usage: wine_gdi_pages_test.sh WINE KORVANE_PRINT_EXE SCHEDULER_DIR QUEUE
set -euo pipefail
wine=$1 exe=$2 scheduler=$3 queue=$4
CUPS_SERVER=$(cat "$scheduler/server")
export CUPS_SERVER
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/wine_cups_checks.sh"

output="$scheduler/output/$queue"
mkdir -p "$output"

# Prints with the given options; the job file that arrived, or nothing.
print_job() {
    local before status=0
    before=$(job_count)
    "$wine" "$exe" -q --no-convert -P "$queue" "$@" 2>"$work/stderr" || status=$?
    [ "$status" -eq 0 ] || { echo "korvane-print.exe exited $status:"; tr -d '\r' <"$work/stderr"; return 1; }
    wait_for_job "$before"
}

# The text of each sheet, one file per sheet, its lines' blanks squeezed and blank lines dropped.
sheet_texts() {
    rm -f "$work"/sheet-*.txt
    gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile="$work/sheet-%d.raw" "$1"
    for raw in "$work"/sheet-*.raw; do
        tr -d '\r' <"$raw" | sed 's/^ *//; s/ *$//; s/  */ /g; /^$/d' >"${raw%.raw}.txt"
    done
}

# The box around the ink of a one-sheet PostScript file, in points.
ink_box() {
    gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox "$1" 2>&1 | awk '/HiResBoundingBox/ { print $2, $3, $4, $5 }'
}

# 100 lines: a form of 66 lines and 34 on the next. The first line's box drawing is PC437.
{
    printf '\xc9\xcd\xcd\xbb Korvane sheet line 001\r\n'
    for line in $(seq 2 100); do printf 'Korvane sheet line %03d\r\n' "$line"; done
} >"$work/job.txt"
{
    echo "╔══╗ Korvane sheet line 001"
    for line in $(seq 2 66); do printf 'Korvane sheet line %03d\n' "$line"; done
} >"$work/expected-1.txt"
for line in $(seq 67 100); do printf 'Korvane sheet line %03d\n' "$line"; done >"$work/expected-2.txt"

if job=$(print_job --render "$work/job.txt"); then
    check "--render: the queue gets PostScript from Wine's driver" "%!PS-Adobe" "$(head -c 10 "$job")"
    sheet_texts "$job"
    check "--render: one sheet per form page" 2 "$(find "$work" -name 'sheet-*.txt' | wc -l)"
    for sheet in 1 2; do
        check "--render: the text of sheet $sheet" "$(cat "$work/expected-$sheet.txt")" \
            "$(cat "$work/sheet-$sheet.txt" 2>/dev/null)"
    done
else
    check "--render: a job reached the printer" yes no
fi

# --offset 10,20 moves the ink 10 mm right and 20 mm down (PostScript counts up).
printf 'Korvane offset\r\n' >"$work/offset.txt"
if plain=$(print_job --render --offset 0,0 "$work/offset.txt") && moved=$(print_job --render --offset 10,20 "$work/offset.txt"); then
    read -r x0 _ _ y1 <<<"$(ink_box "$plain")"
    read -r x0m _ _ y1m <<<"$(ink_box "$moved")"
    # 28.3 and 56.7 points, to the printer's dot.
    check "--offset 10,20: the ink moves 10 mm right and 20 mm down" "28 -57" \
        "$(awk -v a="$x0" -v b="$x0m" -v c="$y1" -v d="$y1m" 'BEGIN { printf "%.0f %.0f", b - a, d - c }')"
else
    check "--offset: both jobs reached the printer" yes no
fi

# The remembered choice, as the window saves it.
"$wine" reg add 'HKCU\Software\Korvane\Printers' /v "$queue" /d 'pages,0,0' /f >/dev/null
if job=$(print_job "$work/offset.txt"); then
    check "remembered pages: the queue gets PostScript" "%!PS-Adobe" "$(head -c 10 "$job")"
else
    check "remembered pages: a job reached the printer" yes no
fi
if job=$(print_job --raw "$work/offset.txt"); then
    check "--raw over remembered pages: the queue gets the ESC/P bytes" "1b 52 02" \
        "$(head -c 3 "$job" | od -An -tx1 | sed 's/^ //')"
else
    check "--raw: a job reached the printer" yes no
fi
"$wine" reg add 'HKCU\Software\Korvane\Printers' /v "$queue" /d 'pages;1' /f >/dev/null
if job=$(print_job "$work/offset.txt"); then
    check "a damaged choice gives the ESC/P bytes" "1b 52 02" "$(head -c 3 "$job" | od -An -tx1 | sed 's/^ //')"
    check "a damaged choice is reported" \
        "korvane-print: the printer settings in HKEY_CURRENT_USER\\Software\\Korvane\\Printers are damaged (value $queue), the defaults are used" \
        "$(tr -d '\r' <"$work/stderr" | head -n 1)"
else
    check "a damaged choice: a job reached the printer" yes no
fi
"$wine" reg delete 'HKCU\Software\Korvane\Printers' /v "$queue" /f >/dev/null

echo "$failures of the checks failed"
[ "$failures" -eq 0 ]
