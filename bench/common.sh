# Shared by the benchmark scripts: sourced, not run.

# Brings the given targets up to date, configuring a Release build folder first when there is none, so
# that a benchmark never times a binary older than the source.
#   ensure_built BUILD_DIR GUI(ON|OFF) TARGET...
ensure_built() {
    local build=$1 gui=$2
    shift 2
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_BUILD_GUI="$gui" \
            -DKORVANE_BUILD_TESTS=OFF >/dev/null
    fi
    cmake --build "$build" --target "$@" >/dev/null
}

# Writes the benchmark's input: a 50 MB DOS text file of 873,813 lines of 60 bytes with CR LF.
make_dos_file() {
    local line
    line=$(printf 'Invoice line %045d' 0) # 58 bytes, and CR LF makes 60
    awk -v line="$line" 'BEGIN { for (i = 0; i < 873813; i++) printf "%s\r\n", line }' >"$1"
}

now() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
