#!/usr/bin/env bash
# Pages through GDI on a queue that the private CUPS scheduler deletes after the program has listed
# its printers (as the window does at start-up): Wine's spooler learns it only when the document ends,
# where GDI's EndDoc fails. The job must fail with the window's message and the failed call as its
# reason, and nothing may reach a printer.
# Usage: wine_gdi_failure_test.sh WINE PRINT_AFTER_LISTING_EXE SCHEDULER_DIR
set -euo pipefail
wine=$1 exe=$2 scheduler=$3
CUPS_SERVER=$(cat "$scheduler/server")
export CUPS_SERVER
queue=Korvane-Wine-Removed
work=$(mktemp -d)
trap 'lpadmin -x "$queue" 2>/dev/null || true; rm -rf "$work"' EXIT
. "$(dirname "$0")/wine_cups_checks.sh"

output="$scheduler/output/$queue"
mkdir -p "$output"
# A queue whose printer nothing listens for: had any of the job reached it, it would stay queued.
lpadmin -p "$queue" -E -v socket://127.0.0.1:9 -m raw 2>/dev/null
printf 'Korvane line 1\r\nKorvane line 2\r\n' >"$work/job.txt"

mkfifo "$work/go"
"$wine" "$exe" "$queue" "$work/job.txt" pages <"$work/go" >"$work/out" 2>"$work/stderr" &
program=$!
exec 3>"$work/go"
deadline=$((SECONDS + 60))
until grep -q listed "$work/out" 2>/dev/null || [ $SECONDS -ge $deadline ]; do sleep 0.1; done
lpadmin -x "$queue"
echo go >&3
exec 3>&-
status=0
wait "$program" || status=$?

check "the job fails" 1 "$status"
check "with the window's message" "showMessage Error writing to printer: $queue." \
    "$(tr -d '\r' <"$work/out" | grep '^showMessage')"
check "and GDI's failed call as its reason" "reason EndDoc:" \
    "$(tr -d '\r' <"$work/out" | grep -o '^reason [A-Za-z]*:')"
check "no job is left with the scheduler" "" "$(lpstat -o 2>/dev/null | grep "^$queue-" || true)"

echo "$failures of the checks failed"
[ "$failures" -eq 0 ]
