#!/usr/bin/env bash
# Reads a configuration from the paced simulated radio with kx5n-cli, writes it back, and prints
# for each direction the measured time, the ideal time and their ratio.
#
# Usage: clone_timing.sh BIN_DIR [LATENCY_MS] [--log]
#   BIN_DIR holds kx5n-cli and kx5n-radiosim; LATENCY_MS is the radio's answer time (default 5);
#   --log has both exchanges keep a communication log, to compare the figures with and without.
#
# The ideal time is what a program that wastes nothing would take: every byte on the line at
# 11 bits (start, 8 data, 2 stop) at 2400 baud, in both directions, plus the radio's latency for
# every answer, plus the waits that the exchange prescribes before and between its steps. The
# measured time runs from starting kx5n-cli to its exit, so it also holds the tool's start-up.
set -euo pipefail

bin=${1:?usage: clone_timing.sh BIN_DIR [LATENCY_MS]}
latency=${2:-5}
log=${3:-}
cli=$bin/kx5n-cli
sim=$bin/kx5n-radiosim

work=$(mktemp -d)
sim_pid=
cleanup() {
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

"$sim" --pace --latency "$latency" --link "$work/radio" --sessions 2 >"$work/radio.log" 2>&1 &
sim_pid=$!
for _ in $(seq 100); do
    [ -L "$work/radio" ] && break
    sleep 0.05
done
[ -L "$work/radio" ] || { echo "the simulated radio did not start" >&2; cat "$work/radio.log" >&2; exit 1; }

now_ns() { date +%s%N; }
run_cli() {
    "$cli" "$@" --quiet >"$work/cli.log" 2>&1 || {
        echo "kx5n-cli $1 failed:" >&2
        cat "$work/cli.log" >&2
        exit 1
    }
}

t0=$(now_ns)
read_log=()
write_log=()
if [ "$log" = --log ]; then
    read_log=(--log "$work/read.txt")
    write_log=(--log "$work/write.txt")
fi
run_cli read --port "$work/radio" -o "$work/radio.dat" "${read_log[@]}"
t1=$(now_ns)
run_cli write --port "$work/radio" "$work/radio.dat" "${write_log[@]}"
t2=$(now_ns)
if [ "$log" = --log ]; then
    echo "Communication logs: read $(wc -l <"$work/read.txt") lines, write $(wc -l <"$work/write.txt") lines"
fi

awk -v read_ns=$((t1 - t0)) -v write_ns=$((t2 - t1)) -v L="$latency" '
function line(bytes) { return bytes * 11 * 1000 / 2400 }
function row(text, ms) { printf "  %-58s %9.1f ms\n", text, ms; return ms }
function report(name, measured, ideal) {
    printf "  %-58s %9.1f ms\n", "ideal", ideal
    printf "  %-58s %9.1f ms\n", "measured", measured
    printf "  %-58s %9.3f\n\n", "ratio measured / ideal", measured / ideal
}
BEGIN {
    printf "One byte on the line: %.4f ms (11 bits at 2400 baud); radio latency %d ms\n\n", line(1), L

    print "Read from radio"
    t  = row("wait after closing the port, before opening it", 50)
    t += row("wait before the handshake", 450)
    t += row("wait after emptying the port buffers", 50)
    t += row("\"PROGRAM\" 7 bytes, latency, 0x06", line(7 + 1) + L)
    t += row("wait before the identity request", 5)
    t += row("0x02, latency, identity 16 bytes", line(1 + 16) + L)
    t += row("0x06, latency, 0x06", line(1 + 1) + L)
    t += row("127 x (R command 4, latency, answer 20, 0x06, latency, 0x06)", 127 * (line(4 + 20 + 1 + 1) + 2 * L))
    t += row("end marker E", line(1))
    report("read", read_ns / 1e6, t)

    print "Write to radio"
    t  = row("wait before opening the port", 50)
    t += row("wait before the handshake", 450)
    t += row("wait after emptying the port buffers", 50)
    # The 2 ms pauses after each of the first six handshake bytes are shorter than a byte on
    # the line, so they hide behind it.
    t += row("\"PROGRAM\" 7 single bytes 2 ms apart, latency, 0x06", line(7 + 1) + L)
    t += row("wait before the identity request", 5)
    t += row("0x02, latency, identity 16 bytes", line(1 + 16) + L)
    t += row("0x06, latency, 0x06", line(1 + 1) + L)
    t += row("127 x (W command 20, latency, 0x06)", 127 * (line(20 + 1) + L))
    t += row("end marker E", line(1))
    report("write", write_ns / 1e6, t)
}'
