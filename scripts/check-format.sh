#!/usr/bin/env bash
# Fails when any C++ file differs from what clang-format makes of it, or when there are no files
# to check (outside a git checkout the file list would be empty and prove nothing).
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' |
        while read -r f; do [ -f "$f" ] && echo "$f"; done)
else
    mapfile -t files < <(find src tests fuzz bench -name '*.cpp' -o -name '*.h' | sort)
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "check-format: no C++ files found" >&2
    exit 1
fi
clang-format --dry-run --Werror "${files[@]}"
