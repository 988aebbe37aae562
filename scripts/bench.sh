#!/usr/bin/env bash
# Builds Release and prints the engine's speed on the generated S, M, L and M two-week
# schools as one table. Each arrangement runs in its own process, so its peak memory is
# its own. Environment: BUILD_DIR (default build/release), JOBS (default 4),
# SIZES (arrangements to run, default "S M L M2").
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build/release}
JOBS=${JOBS:-4}
SIZES=${SIZES:-"S M L M2"}

if [[ ! -f "$BUILD_DIR/build.ninja" ]]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZO_BUILD_BENCH=ON >/dev/null
fi
ninja -C "$BUILD_DIR" -j"$JOBS" school_bench >/dev/null

BENCH="$BUILD_DIR/bench/school_bench"
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

"$BENCH" --benchmark_filter='^(Load|Save|OpenScene|ScoreMove|DragTargets)' --benchmark_min_time=0.5 \
  --benchmark_format=json >"$OUT/parts.json" 2>/dev/null
declare -A ARG=([S]=0 [M]=1 [L]=2 [M2]=3)
for s in $SIZES; do
  "$BENCH" --benchmark_filter="^Arrange/${ARG[$s]}/" --benchmark_format=json >"$OUT/arrange-$s.json" 2>/dev/null
done

python3 - "$OUT" <<'EOF'
import json, os, sys
out = sys.argv[1]
rows = {}
for f in sorted(os.listdir(out)):
    for b in json.load(open(os.path.join(out, f)))["benchmarks"]:
        rows[b["name"].split("/iterations")[0]] = b
sizes = ["S", "M", "L", "M2"]
# pieces x positions of a week: S 5x10, M 5x11, L 6x11 periods
positions = {"S": 50, "M": 55, "L": 66, "M2": 110}
def get(name, arg):
    return rows.get(f"{name}/{arg}")
def ms(b):
    unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * unit
def line(label, cells):
    print(f"| {label:<38} | " + " | ".join(f"{c:>10}" for c in cells) + " |")
print(f"| {'benchmark':<38} | " + " | ".join(f"{s:>10}" for s in sizes) + " |")
print("|" + "-" * 40 + "|" + "|".join("-" * 12 for _ in sizes) + "|")
for name, label in [("LoadJson", "load L .json (ms)"), ("SaveJson", "save L .json (ms)"),
                    ("LoadJsz", "load L .jsz (ms)"), ("SaveJsz", "save L .jsz (ms)")]:
    b = get(name, 2)
    line(label, ["", "", f"{ms(b):.1f}" if b else "-", ""])
def per_size(name, fmt):
    return [fmt(get(name, i)) if get(name, i) else "-" for i in range(4)]
line("open scene (ms)", per_size("OpenScene", lambda b: f"{ms(b):.1f}"))
line("moves scored per second", per_size("ScoreMove", lambda b: f"{b['moves/s']:.0f}"))
line("drop targets of one piece (ms)", per_size("DragTargets", lambda b: f"{ms(b):.2f}"))
line("  targets per piece", per_size("DragTargets", lambda b: f"{b['targets']:.1f}"))
line("arrangement, <=30 passes (s)", per_size("Arrange", lambda b: f"{ms(b) / 1e3:.2f}"))
line("  passes", per_size("Arrange", lambda b: f"{b['passes']:.0f}"))
line("  placed / pieces", per_size("Arrange", lambda b: f"{b['placed']:.0f}/{b['pieces']:.0f}"))
line("  moves executed", per_size("Arrange", lambda b: f"{b['moves']:.0f}"))
line("  peak memory (MB)", per_size("Arrange", lambda b: f"{b['peakMB']:.0f}"))
line("  us per piece x position", [f"{ms(get('Arrange', i)) * 1e3 / (get('Arrange', i)['pieces'] * positions[s]):.2f}"
                                    if get("Arrange", i) else "-" for i, s in enumerate(sizes)])
print(f"load average: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f}, "
      f"{os.cpu_count()} cpus")
EOF
