#!/usr/bin/env bash
# Printing a 50 MB DOS text file (60-byte CR LF lines) from the window, driven by the harness
# korvane-window-print on the offscreen platform, against `korvane-print -o` to the same kind of
# file target, as a ratio of median process times over interleaved runs. The harness also reports
# the stretches in which the window handled no events (how long input waits): between page ends,
# before the first one and after the last one (the file target copies its output at the end).
# Usage: bench/window_throughput.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
build=${1:-$root/build/bench-gui}
runs=${2:-9}

ensure_built "$build" ON korvane-print korvane-window-print
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
make_dos_file "$work/input.txt"


: >"$work/cli.times"
: >"$work/window.times"
: >"$work/window.report"
for _ in $(seq "$runs"); do
    start=$(now); "$build/cli/korvane-print" -q -o "$work/cli.out" "$work/input.txt" 2>/dev/null
    echo $(($(now) - start)) >>"$work/cli.times"
    start=$(now); "$build/bench/korvane-window-print" "$work/input.txt" "$work/window.out" 2>/dev/null >>"$work/window.report"
    echo $(($(now) - start)) >>"$work/window.times"
done
cmp -s "$work/cli.out" "$work/window.out" || { echo "the two outputs differ" >&2; exit 1; }

cli_ns=$(median <"$work/cli.times")
window_ns=$(median <"$work/window.times")
job_ms=$(awk '{ print $2 }' "$work/window.report" | median)
gap_ms=$(awk '{ print $9 }' "$work/window.report" | sort -n | tail -1)
first_ms=$(awk '{ print $12 }' "$work/window.report" | median)
last_ms=$(awk '{ print $15 }' "$work/window.report" | median)
pages=$(awk '{ print $4 }' "$work/window.report" | head -1)
bytes=$(stat -c %s "$work/input.txt")
awk -v b="$bytes" -v c="$cli_ns" -v w="$window_ns" -v j="$job_ms" -v g="$gap_ms" -v p="$pages" \
    -v f="$first_ms" -v l="$last_ms" 'BEGIN {
    printf "input           %d bytes, %d page ends\n", b, p
    printf "korvane-print   %8.1f ms (median of the whole process)\n", c / 1e6
    printf "window harness  %8.1f ms (median of the whole process; the job alone %.1f ms)\n", w / 1e6, j
    printf "ratio window / korvane-print = %.2f\n", w / c
    printf "longest stretch between two page ends in any run: %.3f ms\n", g
    printf "before the first page end %.2f ms, after the last one %.2f ms (medians)\n", f, l
}'
