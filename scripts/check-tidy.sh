#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over every source file of the programs and
# libraries (src/) and the repository's tools (tools/), using the compile commands of a build folder. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
if [ ! -f "$build/compile_commands.json" ]; then
    echo "check-tidy: $build/compile_commands.json is missing; configure that build first" >&2
    exit 1
fi
# The generated moc files live in the build folder and are not ours to tidy. Files compiled alike
# are checked together (scripts/tidy-bundled.py says how, and why the result is the same).
./scripts/tidy-bundled.py "$build" "^$PWD/(src|tools)/.*\.cpp$" "$(nproc)" > "$build/clang-tidy.log" 2>&1 || {
    grep -E "(warning|error):" "$build/clang-tidy.log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u >&2
    echo "check-tidy: findings above (full output in $build/clang-tidy.log)" >&2
    exit 1
}
tail -1 "$build/clang-tidy.log"
echo "check-tidy: clean"
