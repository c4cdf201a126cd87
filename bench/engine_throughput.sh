#!/usr/bin/env bash
# Throughput of `korvane-print -o` on a 50 MB DOS text file (60-byte CR LF lines) against `cat` of
# the same file, as a ratio of median times over interleaved runs.
# Usage: bench/engine_throughput.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
build=${1:-$root/build/bench}
runs=${2:-9}

ensure_built "$build" OFF korvane-print

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
make_dos_file "$work/input.txt"


: >"$work/cat.times"
: >"$work/korvane.times"
for _ in $(seq "$runs"); do
    start=$(now); cat "$work/input.txt" >"$work/cat.out"; echo $(($(now) - start)) >>"$work/cat.times"
    start=$(now); "$build/cli/korvane-print" -q -o "$work/korvane.out" "$work/input.txt" 2>/dev/null
    echo $(($(now) - start)) >>"$work/korvane.times"
done

cat_ns=$(median <"$work/cat.times")
korvane_ns=$(median <"$work/korvane.times")
bytes=$(stat -c %s "$work/input.txt")
awk -v b="$bytes" -v c="$cat_ns" -v k="$korvane_ns" 'BEGIN {
    printf "input        %d bytes\n", b
    printf "cat          %8.1f ms  %7.1f MB/s\n", c / 1e6, b / c * 1e3
    printf "korvane-print%8.1f ms  %7.1f MB/s\n", k / 1e6, b / k * 1e3
    printf "throughput ratio korvane-print / cat = %.2f\n", c / k
}'
