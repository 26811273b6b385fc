#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: a normal build, then the same
# suite under AddressSanitizer and UndefinedBehaviorSanitizer, the Debian package made from the
# normal build and checked, clang-tidy and the formatting check, and the fuzz targets built with
# clang's libFuzzer and run over their seeds. Ends with the time each step took.
#
# The machine's cores are kept busy: what only the later checks need installs while the normal
# build compiles, the sanitizer build fills the moments the normal build leaves a core idle, and
# steps that mostly wait (the tests on the simulated line, the package check)
# run beside steps that compute (the sanitizer build, clang-tidy, the fuzz build), each writing its
# own log, which is shown when it ends.
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

logs=build/test-logs
mkdir -p "$logs"
status=0
took=()

# timed FILE COMMAND...: runs the command and writes the processor time it took (user and
# system, in seconds, over all its processes) into FILE.
timed() {
    local file=$1 TIMEFORMAT='%U %S'
    shift
    { time "$@" 2>&3; } 3>&2 2>"$file"
}
# note NAME START CPUFILE [WHERE]: one line of the table of times.
note() {
    local cpu
    cpu=$(awk '{ printf "%d", $1 + $2 }' "$3" 2>/dev/null || echo "?")
    took+=("$(printf '%-16s %4d s wall %5s s CPU%s' "$1" $((SECONDS - $2)) "$cpu" "${4:-}")")
}

# step NAME COMMAND...: runs a step in the foreground and notes its time.
step() {
    local name=$1 start=$SECONDS
    shift
    echo "=== $name"
    timed "$logs/$name.cpu" "$@" || { echo "=== $name: FAILED"; status=1; }
    note "$name" "$start" "$logs/$name.cpu"
}

# started NAME COMMAND...: runs a step in the background into its log; finish NAME waits for it.
declare -A pids starts
started() {
    local name=$1
    shift
    starts[$name]=$SECONDS
    (timed "$logs/$name.cpu" "$@") >"$logs/$name.log" 2>&1 &
    pids[$name]=$!
}
finish() {
    local name=$1
    echo "=== $name"
    local ok=0
    wait "${pids[$name]}" || ok=$?
    cat "$logs/$name.log"
    if [ "$ok" -ne 0 ]; then
        echo "=== $name: FAILED"
        status=1
    fi
    note "$name" "${starts[$name]}" "$logs/$name.cpu" " (beside others)"
}

configure() {
    cmake --preset "$1" >"$logs/configure-$1.log" || { cat "$logs/configure-$1.log"; return 1; }
}
# The fuzz targets as libFuzzer builds them, so that the clang build cannot drift from the others.
fuzz() {
    configure fuzz && cmake --build --preset fuzz -j "$jobs" &&
        ctest --test-dir build/fuzz -j "$jobs" --output-on-failure
}

# build PRESET: what every later step needs; its own failure ends the run (after the steps
# running beside it), while an earlier step's failure is kept and the remaining checks still run.
build() {
    local earlier=$status
    status=0
    step "build: $1" eval "configure $1 && cmake --build --preset $1 -j $jobs"
    if [ "$status" -ne 0 ]; then
        wait
        exit 1
    fi
    status=$earlier
}

# background_build PRESET: a build beside the others, at the lowest priority; finish_build NAME
# waits for it and, like build, ends the run when it failed.
background_build() {
    configure "$1" && nice -n 19 cmake --build --preset "$1" -j "$jobs"
}
finish_build() {
    local earlier=$status
    status=0
    finish "$1"
    if [ "$status" -ne 0 ]; then
        wait
        exit 1
    fi
    status=$earlier
}

step "deps: build" ./scripts/deps.sh build
started "deps: checks" ./scripts/deps.sh rest
# The sanitizer build starts with the normal one, at the lowest priority: it takes the cores only
# while the normal build leaves one idle (configuring, a file that others wait for, linking).
started "build: asan" background_build asan
build default
finish "deps: checks"

# The normal tests wait on the simulated radio's line most of the time, and clang-tidy reads the
# normal build's compile commands: both run while the sanitizer build computes.
started "test: default" ctest --preset default -j "$jobs"
started "clang-tidy" ./scripts/check-tidy.sh build/default
finish_build "build: asan"
finish "test: default"
finish "clang-tidy"

started "package" ./scripts/check-package.sh build/default
started "fuzz" fuzz
# Most of the longest tests wait on the simulated line: twice as many at once as there are cores.
# The normal run's times tell ctest which tests are long, so that it starts those first rather
# than last, where one long test would end the step alone.
mkdir -p build/asan/Testing/Temporary
cp build/default/Testing/Temporary/CTestCostData.txt build/asan/Testing/Temporary/ 2>/dev/null || true
step "test: asan" ctest --preset asan -j "$((jobs * 2))"
finish "package"
finish "fuzz"
step "format" ./scripts/check-format.sh

echo "=== times"
printf "%s\n" "${took[@]}"
times >"$logs/times"
echo "total: $SECONDS s wall; CPU of all steps (user, system): $(tail -1 "$logs/times")"
exit $status
