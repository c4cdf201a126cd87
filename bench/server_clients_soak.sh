#!/usr/bin/env bash
# Runs the 20-clients x 50-jobs server test again and again and counts the runs that failed: every
# job printed once and in each client's order, and the server still up.
# Usage: bench/server_clients_soak.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench-tests}
runs=${2:-10}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_BUILD_GUI=OFF >/dev/null
cmake --build "$build" --target korvane_server_clients_tests >/dev/null

failed=0
for run in $(seq 1 "$runs"); do
    if ! "$build/tests/server/korvane_server_clients_tests" > "$build/server-clients-run-$run.log" 2>&1; then
        failed=$((failed + 1))
        echo "run $run failed: $build/server-clients-run-$run.log"
    fi
done
echo "korvane-server, 20 clients x 50 jobs: $failed of $runs runs failed"
