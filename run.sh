#!/usr/bin/env bash
# Installs what is missing, builds and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

bin=build/default/bin
if [ -x "$bin/kx5n" ]; then
    exec "$bin/kx5n" "$@"
fi
# Until the desktop program exists, show the command-line tool.
"$bin/kx5n-cli" --help
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin/kx5n-cli" new -o "$tmp/new.dat"
"$bin/kx5n-cli" info "$tmp/new.dat"
