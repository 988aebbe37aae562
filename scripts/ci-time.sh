#!/usr/bin/env bash
# Measures what a CI run costs on a small machine with a cold compiler cache: the Debug +
# sanitizer build of scripts/test.sh in a scratch folder at two jobs without ccache, then
# the tests at two jobs. Prints the wall times of configure, build and tests, the CPU time
# of the build, the compile time summed from ninja's log and the ten slowest steps.
# A measuring tool, not part of CI.
#
#   bash scripts/ci-time.sh [SCRATCH_DIR]
#   ZO_CI_JOBS=2      jobs for the build and the tests
#   ZO_CI_TESTS=0     build only
#   ZO_CI_KEEP=1      keep the scratch folder (a build takes several GB)
#   ZO_CI_CMAKE_ARGS  extra configure arguments, e.g. "-DZO_UNITY=OFF"
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ZO_CI_JOBS:-2}
scratch=${1:-$(mktemp -d "${TMPDIR:-/tmp}/zo-ci-time.XXXXXX")}
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)
if [ -e "$scratch/CMakeCache.txt" ]; then
  echo "ci-time: $scratch already holds a build; give an empty folder" >&2
  exit 2
fi
[ "${ZO_CI_KEEP:-0}" = 1 ] || trap 'rm -rf "$scratch"' EXIT
export CCACHE_DISABLE=1

now() { date +%s.%N; }
span() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", b - a }'; }
log=$scratch/ci-time.log
: >"$log"

t0=$(now)
# shellcheck disable=SC2086
cmake -S "$src" -B "$scratch" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZO_SANITIZE=ON -DZO_BUILD_BENCH=ON \
  ${ZO_CI_CMAKE_ARGS:-} >>"$log" 2>&1 || { tail -40 "$log"; exit 1; }
t1=$(now)
/usr/bin/time -f '%U %S' -o "$scratch/build.cpu" cmake --build "$scratch" -j "$jobs" >>"$log" 2>&1 \
  || { tail -40 "$log"; exit 1; }
t2=$(now)
tests="skipped"
if [ "${ZO_CI_TESTS:-1}" = 1 ]; then
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
  export QT_QPA_PLATFORM=offscreen
  ctest --test-dir "$scratch" --output-on-failure -j "$jobs" -LE "slow|group" >"$scratch/ctest.log" 2>&1 \
    && tests=passed || tests=FAILED
  grep -E 'tests passed|Total Test time' "$scratch/ctest.log" >>"$log" || true
fi
t3=$(now)

read -r user sys <"$scratch/build.cpu"
echo "source     $src ($(git -C "$src" rev-parse --short HEAD 2>/dev/null || echo '?'))"
echo "jobs       $jobs, ccache disabled, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "configure  $(span "$t0" "$t1") s"
echo "build      $(span "$t1" "$t2") s wall, $(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.0f", u + s }') s CPU (user+sys)"
awk 'NR > 1 { t = ($2 - $1) / 1000; sum += t; n++; if ($4 ~ /\.(o|gch)$/) { c += t; cn++ } }
     END { printf "steps      %d (%d compiles), %.0f s summed (compiles %.0f s)\n", n, cn, sum, c }' \
  "$scratch/.ninja_log"
if [ "${ZO_CI_TESTS:-1}" = 1 ]; then
  gtests=$(cat "$scratch"/Testing/Temporary/LastTest*.log 2>/dev/null |
    awk '/^\[  PASSED  \] [0-9]+ test/ { n += $4 } END { print n + 0 }')
  echo "tests      $(span "$t2" "$t3") s wall, $tests: $(grep -Eo '[0-9]+% tests passed.*' "$scratch/ctest.log" || echo '?') ($gtests GoogleTest tests passed)"
fi
echo "slowest steps (s):"
awk 'NR > 1 { printf "%8.1f  %s\n", ($2 - $1) / 1000, $4 }' "$scratch/.ninja_log" | sort -rn | head -10
if [ "$tests" = FAILED ]; then
  sed -n '/tests failed out of/,$p' "$scratch/ctest.log" >&2
  exit 1
fi
