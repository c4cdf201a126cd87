# Shared by the Wine tests that print through a private CUPS scheduler; sourced, not run.
# The caller sets `output` to the listener's folder of the queue it prints on.
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

job_count() {
    find "$output" -name 'job-*.prn' | wc -l
}

# The job file that appears in the listener's folder after the given count of files.
wait_for_job() {
    local before=$1 deadline=$((SECONDS + 30))
    while [ "$(job_count)" -le "$before" ]; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
    find "$output" -name 'job-*.prn' | sort | tail -n 1
}
