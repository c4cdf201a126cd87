#!/usr/bin/env bash
# Rendering speed and peak memory of korvane-render on the job stream of the 50 MB benchmark file
# (about 13,000 forms): the whole stream to PDF, a quarter of it to PDF (peak memory must not grow
# with the page count), and its first 100 pages to PNG. Medians over the runs.
# Usage: bench/render_throughput.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
build=${1:-$root/build/bench}
runs=${2:-3}

ensure_built "$build" OFF korvane-print korvane-render
render=$build/preview/korvane-render

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
make_dos_file "$work/input.txt"
"$build/cli/korvane-print" -q --no-convert -o "$work/full.prn" "$work/input.txt" 2>/dev/null
lines=$(wc -l <"$work/full.prn")
head -n $((lines / 4)) "$work/full.prn" >"$work/quarter.prn"
head -n $((66 * 100)) "$work/full.prn" >"$work/hundred.prn" # 100 forms of 66 lines

# Prints "seconds cpu_seconds peak_kilobytes pages" of the median run (by time). The machine may be
# shared: CPU seconds (user + system) say what the rendering itself cost.
measure() {
    local input=$1 output=$2 options=$3 results=$work/results
    : >"$results"
    for _ in $(seq "$runs"); do
        rm -f "$work"/out*
        # shellcheck disable=SC2086
        /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$render" $options -o "$work/$output" "$input" 2>"$work/err"
        read -r elapsed user system peak <"$work/time"
        echo "$elapsed $(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }') $peak $(sed -n 's/^Pages: //p' "$work/err")" \
            >>"$results"
    done
    sort -n "$results" | awk '{ v[NR] = $0 } END { print v[int((NR + 1) / 2)] }'
}

report() {
    awk -v what="$1" -v s="$2" -v cpu="$3" -v kb="$4" -v p="$5" 'BEGIN {
        printf "%-22s %6d pages %7.2f s %6.0f pages/s   CPU %7.2f s %6.0f pages/s   peak %6.1f MB\n",
            what, p, s, p / s, cpu, p / cpu, kb / 1024 }'
}

read -r full_s full_cpu full_kb full_pages < <(measure "$work/full.prn" out.pdf "")
read -r quarter_s quarter_cpu quarter_kb quarter_pages < <(measure "$work/quarter.prn" out.pdf "")
read -r png_s png_cpu png_kb png_pages < <(measure "$work/hundred.prn" out.png "-r 150")

echo "input        $(stat -c %s "$work/full.prn") bytes of job stream"
report "PDF, whole stream" "$full_s" "$full_cpu" "$full_kb" "$full_pages"
report "PDF, first quarter" "$quarter_s" "$quarter_cpu" "$quarter_kb" "$quarter_pages"
report "PNG 150 dpi, 100 pages" "$png_s" "$png_cpu" "$png_kb" "$png_pages"
awk -v a="$full_kb" -v b="$quarter_kb" 'BEGIN { printf "peak memory whole / quarter = %.2f\n", a / b }'
