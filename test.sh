#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: a normal build, then the same
# suite under AddressSanitizer and UndefinedBehaviorSanitizer, the Debian package made from the
# normal build and checked, clang-tidy and the formatting check, and the fuzz targets built with
# clang's libFuzzer and run over their seeds. Ends with the time each step took.
#
# Steps that mostly wait (tests, the package check) run beside steps that compute, each writing
# its own log, which is shown when it ends.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

logs=build/test-logs
mkdir -p "$logs"
status=0
took=()

# step NAME COMMAND...: runs a step in the foreground and notes its time.
step() {
    local name=$1 start=$SECONDS
    shift
    echo "=== $name"
    "$@" || { echo "=== $name: FAILED"; status=1; }
    took+=("$(printf '%-22s %4d s' "$name" $((SECONDS - start)))")
}

# started NAME COMMAND...: runs a step in the background into its log; finish NAME waits for it.
declare -A pids starts
started() {
    local name=$1
    shift
    starts[$name]=$SECONDS
    ("$@") >"$logs/$name.log" 2>&1 &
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
    took+=("$(printf '%-22s %4d s (beside the step before)' "$name" $((SECONDS - starts[$name])))")
}

configure() {
    cmake --preset "$1" >"$logs/configure-$1.log" || { cat "$logs/configure-$1.log"; return 1; }
}
# The fuzz targets as libFuzzer builds them, so that the clang build cannot drift from the others.
fuzz() {
    configure fuzz && cmake --build --preset fuzz -j "$jobs" &&
        ctest --test-dir build/fuzz -j "$jobs" --output-on-failure
}

# build PRESET: what every later step needs; its own failure ends the run, while an earlier
# step's failure is kept and the remaining checks still run.
build() {
    local earlier=$status
    status=0
    step "build: $1" eval "configure $1 && cmake --build --preset $1 -j $jobs"
    [ "$status" -eq 0 ] || exit 1
    status=$earlier
}

build default
# clang-tidy reads the normal build's compile commands; it computes while the tests wait.
started "clang-tidy" ./scripts/check-tidy.sh build/default
step "test: default" ctest --preset default -j "$jobs"
finish "clang-tidy"

build asan
started "package" ./scripts/check-package.sh build/default
step "test: asan" ctest --preset asan -j "$jobs"
finish "package"

step "fuzz" fuzz
step "format" ./scripts/check-format.sh

echo "=== times (wall clock)"
printf "%s\n" "${took[@]}"
echo "total: $SECONDS s; CPU of all steps (user, system):" $(times | tail -1)
exit $status
