#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: a normal build, then the same
# suite under AddressSanitizer and UndefinedBehaviorSanitizer, then the Debian package made from
# the normal build and checked, then clang-tidy and the formatting check.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
for preset in default asan; do
    echo "=== build: $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "=== test: $preset"
    ctest --preset "$preset" -j "$jobs" || status=1
done

echo "=== package"
if ! ./scripts/check-package.sh build/default; then
    status=1
fi

echo "=== clang-tidy"
if ! ./scripts/check-tidy.sh build/default; then
    status=1
fi

echo "=== format"
if ! ./scripts/check-format.sh; then
    status=1
fi

exit $status
