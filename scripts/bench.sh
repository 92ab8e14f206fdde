#!/bin/bash
# Every benchmark, one command: the path lookups and Hierarchy labels natively
# (optimised, no sanitizers), then Navigate in a real window and the deferred
# call's delay under Wine. Prints each figure beside its baseline from the same run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="$(nproc 2>/dev/null || echo 2)"

bash scripts/bootstrap.sh
cmake --preset bench >/dev/null
cmake --build --preset bench -j"$jobs" >/dev/null
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j"$jobs" >/dev/null

echo "=== path lookups and Hierarchy labels (native) ==="
build/bench/bin/bench_paths --benchmark_min_time=0.2 | sed -n '/^Summary/,$p'
echo
echo "=== Navigate in a script window, real list boxes (Wine) ==="
cmake/wine-run.sh build/win32/bin/bench_navigate_win32.exe
echo
echo "=== deferred call, post to run (Wine) ==="
cmake/wine-run.sh build/win32/bin/bench_deferred_delay.exe
echo
echo "=== what recording costs a message (Wine) ==="
cmake/wine-run.sh build/win32/bin/bench_record_overhead.exe
