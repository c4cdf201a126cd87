#!/usr/bin/env bash
# Rendering speed of the Windows korvane-render.exe under Wine beside the native korvane-render, in one
# run on the same job streams (from the 50 MB benchmark file): 1,000 forms to PDF and 100 forms to PNG
# at 150 dpi. Medians over the runs; the ratio Windows / Linux of pages per second is what to compare,
# as the machine may be shared. Wine's start-up is part of each Windows run, as it is for its user.
# Usage: bench/render_windows_throughput.sh [BUILD_DIR] [MINGW_BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
build=${1:-$root/build/bench}
mingw=${2:-$root/build/mingw/korvane}
runs=${3:-3}
wine=/usr/lib/wine/wine64

ensure_built "$build" OFF korvane-print korvane-render
if [ ! -x "$mingw/preview/korvane-render.exe" ]; then
    cmake -S "$root" -B "$mingw" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DKORVANE_BUILD_TESTS=OFF >/dev/null
    cmake --build "$mingw" --target korvane-render >/dev/null
fi

work=$(mktemp -d)
WINEPREFIX=$work/wine
WINEDEBUG=-all
export WINEPREFIX WINEDEBUG
cleanup() {
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# One server for the whole run, as a Windows session has.
mkdir -p "$WINEPREFIX"
/usr/lib/wine/wineserver -p
"$wine" wineboot -i >/dev/null 2>&1

make_dos_file "$work/input.txt"
"$build/cli/korvane-print" -q --no-convert -o "$work/full.prn" "$work/input.txt" 2>/dev/null
head -n $((66 * 1000)) "$work/full.prn" >"$work/thousand.prn"
head -n $((66 * 100)) "$work/full.prn" >"$work/hundred.prn"

# Prints "seconds pages" of the median run (by time) of a program rendering input into output.
measure() { # input output options program...
    local input=$1 output=$2 options=$3 results=$work/results start
    shift 3
    : >"$results"
    for _ in $(seq "$runs"); do
        rm -f "$work"/out*
        start=$(now)
        # shellcheck disable=SC2086
        "$@" $options -o "$work/$output" "$input" 2>"$work/err"
        echo "$((($(now) - start) / 1000000)) $(tr -d '\r' <"$work/err" | sed -n 's/^Pages: //p')" >>"$results"
    done
    sort -n "$results" | awk '{ v[NR] = $0 } END { print v[int((NR + 1) / 2)] }'
}

compare() { # what input output options
    local linux_ms linux_pages windows_ms windows_pages
    read -r linux_ms linux_pages < <(measure "$2" "$3" "$4" "$build/preview/korvane-render")
    read -r windows_ms windows_pages < <(measure "$2" "$3" "$4" "$wine" "$mingw/preview/korvane-render.exe")
    awk -v what="$1" -v lm="$linux_ms" -v lp="$linux_pages" -v wm="$windows_ms" -v wp="$windows_pages" 'BEGIN {
        printf "%-22s Linux %5d pages %7.2f s %6.0f pages/s   Windows (Wine) %5d pages %7.2f s %6.0f pages/s   Windows / Linux %.2f\n",
            what, lp, lm / 1000, lp * 1000 / lm, wp, wm / 1000, wp * 1000 / wm, (wp * 1000 / wm) / (lp * 1000 / lm) }'
}

compare "PDF, 1000 forms" "$work/thousand.prn" out.pdf ""
compare "PNG 150 dpi, 100 forms" "$work/hundred.prn" out.png "-r 150"
