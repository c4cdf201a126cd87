# The test scripts' checks; sourced, not run. Each failed check is counted in `failures`.
failures=0

check() { # what, expected, actual
    if [ "$2" = "$3" ]; then
        echo "ok: $1"
    else
        echo "FAILED: $1"
        echo "  expected: $2"
        echo "  actual:   $3"
        failures=$((failures + 1))
    fi
}
