#!/usr/bin/env bash
# Kills korvane-server with SIGKILL again and again while a client sends it text jobs, starts it again
# each time, and counts what reached the printer: every job the server accepted must print, and
# none twice unless it was printing at the kill (which prints again from its start). In every other
# round the printer is paused, so that the kill finds accepted jobs waiting.
# Usage: bench/server_kill_soak.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
build=${1:-$root/build/bench}
rounds=${2:-10}
fixture=$root/tests/server/server-fixture

ensure_built "$build" OFF korvane-server

work=$(mktemp -d)
trap '"$fixture" stop "$work/server" || true; rm -rf "$work"' EXIT
mkdir -p "$work/jobs" "$work/printer"
"$fixture" start "$build/server/korvane-server" "$work/server"
# A file printer appends every job to one file, which outlives the restarts (it must exist first).
: >"$work/printer/out.prn"
"$fixture" run "$work/server" add -d kept -v "file://$work/printer/out.prn" -m korvane-escp

: >"$work/accepted"
for round in $(seq 1 "$rounds"); do
    uri="ipp://127.0.0.1:$(cat "$work/server/port")/ipp/print/kept"
    if [ $((round % 2)) = 1 ]; then
        "$fixture" run "$work/server" pause -d kept
    fi
    (
        job=0
        while :; do
            job=$((job + 1))
            printf 'round %d job %d\r\n' "$round" "$job" >"$work/jobs/$round-$job.txt"
            if ipptool -q -f "$work/jobs/$round-$job.txt" -d filetype=text/plain "$uri" \
                /usr/share/cups/ipptool/print-job.test 2>/dev/null; then
                echo "round $round job $job" >>"$work/accepted"
            fi
        done
    ) &
    client=$!
    sleep "0.$((RANDOM % 9 + 1))"
    "$fixture" kill "$work/server"
    kill "$client" 2>/dev/null || true
    wait "$client" 2>/dev/null || true
    "$fixture" start "$build/server/korvane-server" "$work/server"
    "$fixture" run "$work/server" resume -d kept
done

# Every accepted job has had time to print once the file stops growing.
size=-1
while [ "$size" != "$(stat -c %s "$work/printer/out.prn")" ]; do
    size=$(stat -c %s "$work/printer/out.prn")
    sleep 3
done
printed=$(grep -ao 'round [0-9]* job [0-9]*' "$work/printer/out.prn" | sort | uniq -c)
accepted=$(wc -l <"$work/accepted")
missing=$(sort "$work/accepted" | while read -r line; do
    grep -q " $line\$" <<<"$printed" || echo "$line"
done | wc -l)
twice=$(awk '$1 > 1' <<<"$printed" | wc -l)
echo "korvane-server, $rounds SIGKILLs: $accepted jobs accepted, $missing of them missing," \
    "$twice printed more than once, $(wc -l <<<"$printed") distinct jobs printed"
