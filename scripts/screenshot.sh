#!/usr/bin/env bash
# Makes docs/screenshot.png, the README's picture of the main window: builds the screenshot tool
# and runs it without a display. Arguments, when given, go to the tool instead of the default
# output, e.g. "--language Chinese /tmp/zh.png". KX5N_BUILD_DIR names another build folder than
# build/default.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${KX5N_BUILD_DIR:-build/default}
./scripts/deps.sh
cmake --preset default -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target kx5n-screenshot

if [ $# -eq 0 ]; then
    set -- docs/screenshot.png
fi
QT_QPA_PLATFORM=offscreen "$build/bin/kx5n-screenshot" "$@"
echo "screenshot: written"
