#!/usr/bin/env bash
# Throughput of `korvane-print -o` on a 50 MB DOS text file (60-byte CR LF lines) against `cat` of
# the same file, as a ratio of median times over interleaved runs.
# Usage: bench/engine_throughput.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
runs=${2:-9}

if [ ! -x "$build/cli/korvane-print" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_BUILD_GUI=OFF -DKORVANE_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --target korvane-print >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
line=$(printf 'Invoice line %045d' 0)            # 58 bytes, and CR LF makes 60
awk -v line="$line" 'BEGIN { for (i = 0; i < 873813; i++) printf "%s\r\n", line }' >"$work/input.txt" # 52,428,780 bytes

now() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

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
