#!/usr/bin/env bash
# Installs what is missing, builds Debug with sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${ZO_BUILD_DIR:-build/debug}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZO_SANITIZE=ON -DZO_BUILD_BENCH=ON
cmake --build "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export QT_QPA_PLATFORM=offscreen
# Full-size randomized runs carry the label "slow" and run only when asked:
# ZO_SLOW_TESTS=1 bash scripts/test.sh
# The window gallery (label "gallery") makes pictures for a person to look at: ctest -L gallery.
labels=(-LE "slow|group|gallery")
[ "${ZO_SLOW_TESTS:-0}" = 1 ] && labels=(-LE "group|gallery")
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "${labels[@]}"
