#!/usr/bin/env bash
# 20 clients at once, each printing one-page text jobs one after another: to korvane-server's network
# printer (Print-Job, the engine in the server) and with `korvane-print -P` through a private CUPS
# scheduler's socket queue (the engine in the client). Both printers are raw-printer listeners. Each
# job is timed from its submission until its spooler reports it completed: jobs per second, and the
# median and worst latency.
# Usage: bench/server_throughput.sh [BUILD_DIR] [JOBS_PER_CLIENT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
build=${1:-$root/build/bench}
jobs=${2:-10}
clients=20

ensure_built "$build" OFF korvane-print korvane-server korvane-server-clients

work=$(mktemp -d)
chmod o+x "$work" # the print system's user lp reads the spooled jobs below it
mkdir -p "$work/server-jobs" "$work/cups-jobs"
chmod o+rx "$work/cups-jobs"
cups=$("$root/scripts/cups-private" start "$work/cups" --queue Bench)
cleanup() {
    "$root/tests/server/server-fixture" stop "$work/server" || true
    "$root/scripts/cups-private" stop "$work/cups" || true
    rm -rf "$work"
}
trap cleanup EXIT
"$root/tests/server/server-fixture" start "$build/server/korvane-server" "$work/server"
uri="ipp://localhost:$(cat "$work/server/port")/ipp/print/socket"

echo "$clients clients x $jobs one-page text jobs"
printf 'korvane-server (IPP)        '
"$build/bench/korvane-server-clients" ipp "$uri" "$clients" "$jobs" "$work/server-jobs" || true
printf 'korvane-print -P via CUPS   '
"$build/bench/korvane-server-clients" cups "$cups" Bench "$build/cli/korvane-print" "$clients" "$jobs" \
    "$work/cups-jobs" || true
