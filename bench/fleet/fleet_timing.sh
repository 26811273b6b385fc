#!/usr/bin/env bash
# Writes one configuration into one paced simulated radio with kx5n-cli, then into RADIOS of them
# at once, and prints both times and their ratio. The radios share nothing but the tool's event
# loop, so the fleet should take hardly longer than one radio (aim: a ratio of at most 1.10).
# The fleet is written twice: each radio keeping its own serial number (the default, which reads
# the serial's block first) and with --same-serial; the difference is what keeping the serial
# costs (aim: under 1.5 s).
#
# Usage: fleet_timing.sh BIN_DIR [RADIOS] [LATENCY_MS]
#   BIN_DIR holds kx5n-cli and kx5n-radiosim; RADIOS defaults to 4; LATENCY_MS is each radio's
#   answer time (default 5).
#
# Each time runs from starting kx5n-cli to its exit, so both hold the tool's start-up.
set -euo pipefail

bin=${1:?usage: fleet_timing.sh BIN_DIR [RADIOS] [LATENCY_MS]}
radios=${2:-4}
latency=${3:-5}
cli=$bin/kx5n-cli
sim=$bin/kx5n-radiosim

work=$(mktemp -d)
sim_pids=()
cleanup() {
    for pid in "${sim_pids[@]}"; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

for n in $(seq "$radios"); do
    "$sim" --pace --latency "$latency" --link "$work/radio$n" >"$work/radio$n.log" 2>&1 &
    sim_pids+=($!)
done
for n in $(seq "$radios"); do
    for _ in $(seq 100); do
        [ -L "$work/radio$n" ] && break
        sleep 0.05
    done
    [ -L "$work/radio$n" ] || {
        echo "simulated radio $n did not start" >&2
        cat "$work/radio$n.log" >&2
        exit 1
    }
done

"$cli" new -o "$work/sent.dat" >/dev/null

now_ns() { date +%s%N; }
# Runs kx5n-cli write with the given options (before "--") to the given radio numbers (after it)
# and prints the time it took in nanoseconds.
timed_write() {
    local options=() ports=()
    while [ "$1" != -- ]; do
        options+=("$1")
        shift
    done
    shift
    for n in "$@"; do
        ports+=(--port "$work/radio$n")
    done
    local t0 t1
    t0=$(now_ns)
    "$cli" write "${ports[@]}" "$work/sent.dat" --quiet "${options[@]}" >"$work/cli.log" 2>&1 || {
        echo "kx5n-cli write failed:" >&2
        cat "$work/cli.log" >&2
        exit 1
    }
    t1=$(now_ns)
    echo $((t1 - t0))
}

one_ns=$(timed_write -- 1)
fleet_ns=$(timed_write -- $(seq "$radios"))
same_ns=$(timed_write --same-serial -- $(seq "$radios"))

awk -v one="$one_ns" -v fleet="$fleet_ns" -v same="$same_ns" -v n="$radios" -v L="$latency" 'BEGIN {
    printf "Write to paced simulated radios (2400 baud 8N2, latency %d ms)\n\n", L
    printf "  %-40s %9.1f ms\n", "one radio", one / 1e6
    printf "  %-40s %9.1f ms\n", n " radios at once, each keeps its serial", fleet / 1e6
    printf "  %-40s %9.1f ms\n", n " radios at once, --same-serial", same / 1e6
    printf "  %-40s %9.3f   (aim: at most 1.10)\n", "ratio " n " radios (same serial) / one", same / one
    printf "  %-40s %9.1f ms (aim: under 1500)\n", "cost of keeping the serial", (fleet - same) / 1e6
}'
