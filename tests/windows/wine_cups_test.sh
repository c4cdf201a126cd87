#!/usr/bin/env bash
# korvane-print.exe through Wine's spooler to a private CUPS scheduler: -L lists its queues, and -P
# delivers the exact byte stream to the raw printer behind a queue, for every mode and both feeds.
# A file that another program writes makes the job fail with I/O error 32.
# Usage: wine_cups_test.sh WINE KORVANE_PRINT_EXE HOLD_FILE_OPEN_EXE SCHEDULER_DIR QUEUE...
set -euo pipefail
wine=$1 exe=$2 holder=$3 scheduler=$4
shift 4
queues=("$@")
CUPS_SERVER=$(cat "$scheduler/server")
export CUPS_SERVER
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/wine_cups_checks.sh"

# Wine keeps its own order of the printers it takes over; the names must be exactly the queues.
listed=$("$wine" "$exe" -L | tr -d '\r' | sort | paste -sd' ')
check "-L lists the scheduler's queues" "$(printf '%s\n' "${queues[@]}" | sort | paste -sd' ')" "$listed"

queue=${queues[0]}
output="$scheduler/output/$queue"
mkdir -p "$output"
printf 'abc\r\nx\r\nyz\r\n' >"$work/page.txt"

modes=('\x00' '\x01' '\x04' '\x05')
for mode in 0 1 2 3; do
    for feed in automatic manual; do
        options=(-q --no-convert -l 1 -m "$mode" -P "$queue")
        # With one page line a page ends after every second line; manual feed 2 then adds 2 - 1 + 1 pairs.
        feedBytes=''
        if [ "$feed" = manual ]; then
            options+=(--manual-feed 2)
            feedBytes='\r\n\r\n'
        fi
        printf "\\x1bR\\x02\\x1b!${modes[$mode]}abc\\nx\\n${feedBytes}yz\\n\\x1b!\\x00" >"$work/expected.prn"
        before=$(job_count)
        status=0
        "$wine" "$exe" "${options[@]}" "$work/page.txt" 2>"$work/stderr" || status=$?
        check "mode $mode, $feed feed: exit status" 0 "$status"
        [ "$status" -eq 0 ] || cat "$work/stderr"
        if job=$(wait_for_job "$before"); then
            check "mode $mode, $feed feed: bytes" "$(od -An -tx1 "$work/expected.prn" | paste -sd' ')" \
                "$(od -An -tx1 "$job" | paste -sd' ')"
        else
            check "mode $mode, $feed feed: a job reached the printer" yes no
        fi
    done
done

# The job starts its document before it opens the file. Wine's AbortPrinter is a stub and its
# ClosePrinter prints whatever the document holds, so that the document is dropped can only be seen on
# Windows itself.
mkfifo "$work/hold"
"$wine" "$holder" "$work/page.txt" <"$work/hold" >"$work/holder.out" &
holder_pid=$!
exec 3>"$work/hold"
deadline=$((SECONDS + 30))
until grep -q open "$work/holder.out" 2>/dev/null || [ $SECONDS -ge $deadline ]; do sleep 0.05; done
status=0
"$wine" "$exe" -q -P "$queue" "$work/page.txt" 2>"$work/stderr" || status=$?
exec 3>&-
wait "$holder_pid"
check "a file that another program writes fails" "1 korvane-print: I/O error 32." \
    "$status $(tr -d '\r' <"$work/stderr" | head -n 1)"
check "the system's reason follows on a second line" 2 "$(grep -c '^korvane-print: .' "$work/stderr")"

status=0
"$wine" "$exe" -q -P "Korvane no such queue" "$work/page.txt" 2>"$work/stderr" || status=$?
check "an unknown queue fails" "1 korvane-print: Error open printer: Korvane no such queue." \
    "$status $(tr -d '\r' <"$work/stderr" | head -n 1)"
check "the spooler's reason follows on a second line" 2 "$(grep -c '^korvane-print: .' "$work/stderr")"

echo "$failures of the checks failed"
[ "$failures" -eq 0 ]
