#!/usr/bin/env bash
# korvane-watch.exe through Wine's spooler to a private CUPS scheduler: every file dropped into a
# watched folder reaches the raw printer behind the queue once, byte for byte as korvane-print.exe
# makes it, in order of arrival; unfinished names are left alone and printed files go to printed/.
# Ctrl+C ends a watcher that has no job in hand. After a crash, a job that Wine's spooler no longer
# knows goes to failed/ as "may have printed" instead of printing twice.
# Usage: wine_watch_test.sh WINE KORVANE_WATCH_EXE KORVANE_PRINT_EXE SCHEDULER_DIR QUEUE
set -euo pipefail
wine=$1 watch=$2 print=$3 scheduler=$4 queue=$5
CUPS_SERVER=$(cat "$scheduler/server")
export CUPS_SERVER
work=$(mktemp -d)
watcher=""
trap '[ -n "$watcher" ] && kill -9 "$watcher" 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/checks.sh"

output="$scheduler/output/$queue"
mkdir -p "$output" "$work/reference"
hex() { od -An -tx1 -v "$1" | paste -sd' '; }
job_count() { find "$output" -name 'job-*.prn' | wc -l; }

# The jobs after the first SKIP, oldest first, once COUNT of them are there (or after 30 s).
new_jobs() {
    local skip=$1 count=$2 deadline=$((SECONDS + 30))
    while [ "$(job_count)" -lt $((skip + count)) ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
    sleep 1 # a job printed twice would show up by now
    find "$output" -name 'job-*.prn' | sort | tail -n +$((skip + 1))
}

# Writes a text file named NAME into the reference folder, and what korvane-print.exe sends for it
# into NAME.prn; ANSI letters and box drawing make the conversion to the OEM code page show.
make_file() {
    local name=$1
    printf '%s \xc0\xe1\xe2 \xb3\xc4\r\nline two\f' "$name" >"$work/reference/$name"
    "$wine" "$print" -q -o "$work/reference/$name.prn" "$work/reference/$name"
}

# 1. --once prints what is there, oldest first, and leaves unfinished names alone.
folder=$work/once
mkdir "$folder"
for name in first.txt second.txt; do make_file "$name"; done
cp "$work/reference/first.txt" "$work/reference/second.txt" "$folder/"
touch -d '2 minutes ago' "$folder/first.txt"
touch -d '1 minute ago' "$folder/second.txt"
printf 'unfinished\r\n' >"$folder/draft.tmp"
before=$(job_count)
status=0
"$wine" "$watch" -q --once --settle 200 -P "$queue" "$folder" 2>"$work/stderr" || status=$?
check "--once: exit status" 0 "$status"
[ "$status" -eq 0 ] || cat "$work/stderr"
mapfile -t jobs < <(new_jobs "$before" 2)
check "--once: one job per file" 2 "${#jobs[@]}"
check "--once: first.txt's bytes, first" "$(hex "$work/reference/first.txt.prn")" "$(hex "${jobs[0]:-/dev/null}")"
check "--once: second.txt's bytes" "$(hex "$work/reference/second.txt.prn")" "$(hex "${jobs[1]:-/dev/null}")"
check "--once: printed/ holds the files" "first.txt second.txt" "$(ls "$folder/printed" | paste -sd' ')"
check "--once: the .tmp file is left alone" "draft.tmp" "$(find "$folder" -maxdepth 1 -type f -printf '%f\n')"
check "--once: the claim folder is left empty" "" "$(ls -A "$folder/.korvane")"

# 2. Files dropped while it watches: one written in pieces, one renamed in.
folder=$work/watched
mkdir "$folder"
for name in pieces.txt renamed.txt; do make_file "$name"; done
before=$(job_count)
"$wine" "$watch" -q --settle 1000 -P "$queue" "$folder" 2>"$work/stderr" &
watcher=$!
deadline=$((SECONDS + 30))
until [ -d "$folder/.korvane" ] || [ $SECONDS -ge $deadline ]; do sleep 0.1; done
sleep 1
head -c 10 "$work/reference/pieces.txt" >"$folder/pieces.txt"
sleep 0.3
tail -c +11 "$work/reference/pieces.txt" >>"$folder/pieces.txt"
cp "$work/reference/renamed.txt" "$folder/renamed.txt.part"
mv "$folder/renamed.txt.part" "$folder/renamed.txt"
mapfile -t jobs < <(new_jobs "$before" 2)
check "watching: one job per dropped file" 2 "${#jobs[@]}"
check "watching: the file written in pieces, whole" "$(hex "$work/reference/pieces.txt.prn")" \
    "$(hex "${jobs[0]:-/dev/null}")"
check "watching: the file renamed in" "$(hex "$work/reference/renamed.txt.prn")" "$(hex "${jobs[1]:-/dev/null}")"
check "watching: printed/ holds the files" "pieces.txt renamed.txt" "$(ls "$folder/printed" | paste -sd' ')"
kill -INT "$watcher"
status=0
wait "$watcher" || status=$?
watcher=""
check "watching: Ctrl+C ends it with 128 + SIGINT" 130 "$status"
[ "$status" -eq 130 ] || cat "$work/stderr"

# 3. A crash after the claim prints the file once after the restart; a crash once Wine's spooler has
# the whole job leaves a job that the spooler forgets, which may have printed.
for point in after-claim after-upload; do
    folder=$work/$point
    mkdir "$folder"
    make_file "$point.txt"
    cp "$work/reference/$point.txt" "$folder/"
    before=$(job_count)
    status=0
    KORVANE_WATCH_CRASH_AT=$point "$wine" "$watch" -q --once --settle 0 -P "$queue" "$folder" 2>/dev/null ||
        status=$?
    check "$point: the crash" 137 "$status"
    status=0
    "$wine" "$watch" -q --once --settle 0 -P "$queue" "$folder" 2>"$work/stderr" || status=$?
    check "$point: the restart's exit status" 0 "$status"
    mapfile -t jobs < <(new_jobs "$before" 1)
    check "$point: printed once" 1 "${#jobs[@]}"
    check "$point: its bytes" "$(hex "$work/reference/$point.txt.prn")" "$(hex "${jobs[0]:-/dev/null}")"
    check "$point: the claim folder is left empty" "" "$(ls -A "$folder/.korvane")"
done
check "after-claim: in printed/" "after-claim.txt" "$(ls "$work/after-claim/printed")"
check "after-upload: in failed/" "after-upload.txt after-upload.txt.reason" \
    "$(ls "$work/after-upload/failed" | paste -sd' ')"
check "after-upload: the reason" "may have printed" "$(cat "$work/after-upload/failed/after-upload.txt.reason")"

echo "$failures of the checks failed"
[ "$failures" -eq 0 ]
