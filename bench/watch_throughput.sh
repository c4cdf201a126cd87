#!/usr/bin/env bash
# 1,000 small files dropped at once into a folder that korvane-watch watches, printed through a
# private CUPS scheduler's socket queue: files per second, and the time from each file's close to its
# job's confirmation (the file's move into printed/, made right after the spooler confirmed the job),
# median and worst. Then the same files printed by korvane-print run once per file, for comparison.
# Usage: bench/watch_throughput.sh [BUILD_DIR] [FILES] [SETTLE_MS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
build=${1:-$root/build/bench}
files=${2:-1000}
settle=${3:-100}

if [ ! -x "$build/watch/korvane-watch" ] || [ ! -x "$build/cli/korvane-print" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_BUILD_GUI=OFF \
        -DKORVANE_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --target korvane-watch korvane-print >/dev/null
fi

work=$(mktemp -d)
chmod o+x "$work" # the print system's user lp reads the spooled jobs below it
server=$("$root/scripts/cups-private" start "$work/cups" --queue Bench)
watcher=
cleanup() {
    [ -z "$watcher" ] || kill "$watcher" 2>/dev/null || true
    "$root/scripts/cups-private" stop "$work/cups"
    rm -rf "$work"
}
trap cleanup EXIT
output="$work/cups/output/Bench"
mkdir -p "$work/inbox" "$work/sources"
for i in $(seq -w 1 "$files"); do
    printf 'Invoice %s\r\nTotal %s.00\r\n' "$i" "$i" >"$work/sources/file-$i.txt"
done

wait_for_jobs() { # COUNT
    local deadline=$(($(date +%s) + 600))
    until [ "$(find "$output" -name 'job-*.prn' | wc -l)" -ge "$1" ]; do
        [ "$(date +%s)" -lt "$deadline" ] || { echo "only $(find "$output" -name 'job-*.prn' | wc -l) of $1 jobs arrived" >&2; exit 1; }
        sleep 0.05
    done
}

"$build/watch/korvane-watch" -q -H "$server" -P Bench --settle "$settle" "$work/inbox" 2>"$work/watch.log" &
watcher=$!
sleep 0.5

# The drop: each file written and closed, its close time noted; then every file's confirmation time.
python3 - "$work" "$files" <<'PY'
import os, sys, time
work, count = sys.argv[1], int(sys.argv[2])
closed = {}
start = time.time_ns()
for name in sorted(os.listdir(f"{work}/sources")):
    data = open(f"{work}/sources/{name}", "rb").read()
    with open(f"{work}/inbox/{name}", "wb") as out:
        out.write(data)
    closed[name] = time.time_ns()
printed = f"{work}/inbox/printed"
deadline = time.time() + 600
while len(os.listdir(printed)) < count:
    if time.time() > deadline:
        sys.exit(f"only {len(os.listdir(printed))} of {count} files printed")
    time.sleep(0.02)
confirmed = {name: os.stat(f"{printed}/{name}").st_ctime_ns for name in closed}
latencies = sorted((confirmed[n] - closed[n]) / 1e6 for n in closed)
total = (max(confirmed.values()) - start) / 1e9
with open(f"{work}/watch.result", "w") as out:
    out.write(f"{count / total:.1f} {latencies[len(latencies) // 2]:.0f} {latencies[-1]:.0f} {total:.2f}\n")
PY
wait_for_jobs "$files"
kill "$watcher"
wait "$watcher" || true
watcher=
read -r watch_rate median worst watch_total <"$work/watch.result"

rm -f "$output"/job-*.prn
start=$(now)
for file in "$work"/sources/*.txt; do
    "$build/cli/korvane-print" -q -H "$server" -P Bench "$file" 2>/dev/null
done
print_ns=$(($(now) - start))
wait_for_jobs "$files"

awk -v n="$files" -v s="$settle" -v wr="$watch_rate" -v m="$median" -v w="$worst" -v wt="$watch_total" \
    -v p="$print_ns" 'BEGIN {
    printf "files                       %d small files dropped at once (settle %d ms)\n", n, s
    printf "korvane-watch               %8.1f files/s (%.2f s in all)\n", wr, wt
    printf "  close -> confirmation     median %d ms, worst %d ms\n", m, w
    printf "korvane-print once per file %8.1f files/s (%.2f s in all)\n", n / (p / 1e9), p / 1e9
    printf "ratio                       %8.2f (korvane-watch / korvane-print, files per second)\n", wr / (n / (p / 1e9))
}'
