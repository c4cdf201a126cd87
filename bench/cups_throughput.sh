#!/usr/bin/env bash
# A 50 MB DOS text file (60-byte CR LF lines) printed through a private CUPS scheduler's socket queue:
# `korvane-print -P` (one spooler write per line) against `lp -o raw` of the same file, each timed
# until the queue's printer (a raw-printer listener) holds every byte; a ratio of median times over
# interleaved runs.
# Usage: bench/cups_throughput.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
build=${1:-$root/build/bench}
runs=${2:-7}

ensure_built "$build" OFF korvane-print

work=$(mktemp -d)
chmod o+x "$work" # the print system's user lp reads the spooled jobs below it
server=$("$root/scripts/cups-private" start "$work/cups" --queue Bench)
trap '"$root/scripts/cups-private" stop "$work/cups"; rm -rf "$work"' EXIT
output="$work/cups/output/Bench"
make_dos_file "$work/input.txt"
lines=873813
bytes=$(stat -c %s "$work/input.txt")
korvane_bytes=$((6 + lines * 59 + 3)) # ESC R 2, ESC ! 0, each line with LF alone, ESC ! 0

jobs_done=0
# Waits for the next job file and checks its size.
await_job() {
    jobs_done=$((jobs_done + 1))
    local file
    file=$(printf '%s/job-%04d.prn' "$output" "$jobs_done")
    local deadline=$(($(date +%s) + 300))
    until [ -e "$file" ]; do
        [ "$(date +%s)" -lt "$deadline" ] || { echo "job $jobs_done never reached the printer" >&2; exit 1; }
        sleep 0.005
    done
    local size
    size=$(stat -c %s "$file")
    [ "$size" -eq "$1" ] || { echo "job $jobs_done holds $size bytes, not $1" >&2; exit 1; }
    rm -f "$file"
}

: >"$work/lp.times"
: >"$work/korvane.times"
for _ in $(seq "$runs"); do
    start=$(now)
    lp -h "$server" -d Bench -o raw "$work/input.txt" >/dev/null
    await_job "$bytes"
    echo $(($(now) - start)) >>"$work/lp.times"

    start=$(now)
    "$build/cli/korvane-print" -q -H "$server" -P Bench "$work/input.txt" 2>/dev/null
    await_job "$korvane_bytes"
    echo $(($(now) - start)) >>"$work/korvane.times"
done

lp_ns=$(median <"$work/lp.times")
korvane_ns=$(median <"$work/korvane.times")
awk -v b="$bytes" -v l="$lp_ns" -v k="$korvane_ns" -v r="$runs" 'BEGIN {
    printf "input          %d bytes, %d runs each\n", b, r
    printf "lp -o raw      %8.1f ms (median)\n", l / 1e6
    printf "korvane-print  %8.1f ms (median)\n", k / 1e6
    printf "time ratio korvane-print / lp = %.2f\n", k / l
}'
