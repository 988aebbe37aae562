#!/usr/bin/env bash
# Installs what is missing, builds Release and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${ZO_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZO_BUILD_TESTS=OFF
cmake --build "$build"
# Until the main window exists the program is its command-line tool.
exec "$build/tools/zotool/zotool" --help "$@"
