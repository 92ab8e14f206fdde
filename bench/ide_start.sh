#!/bin/bash
# The IDE's start to its script window, painted, then its exit, beside two floors:
# a one-window hello-world, and a plain Win32 program that makes, shows, paints
# and destroys the same windows (bench_ide_floor). All started with wine itself in
# the same prefix, with its wineserver already up, taking turns; the median of
# each and its spread. scripts/bench.sh runs this, the programs and their server
# pinned to one core. Prints two table rows.
#
#   wine-run.sh --prefix DIR --env bash bench/ide_start.sh BIN_DIR [RUNS]
set -euo pipefail
bin="$1"
runs="${2:-9}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/stats.sh"

# Microseconds one command takes, its output dropped.
took() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 </dev/null || { echo "ide_start: '$*' failed" >&2; exit 1; }
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}

# One of each first: the files are in the page cache, the services up.
took wine "$bin/bench_hello_window.exe" >/dev/null
took wine "$bin/bench_ide_floor.exe" >/dev/null
took wine "$bin/demoide.exe" --expert Quorvel --replay "$here/ide_start.txt" >/dev/null
hello=() floor=() ide=()
for ((i = 0; i < runs; i++)); do
    hello+=("$(took wine "$bin/bench_hello_window.exe")")
    floor+=("$(took wine "$bin/bench_ide_floor.exe")")
    ide+=("$(took wine "$bin/demoide.exe" --expert Quorvel --replay "$here/ide_start.txt")")
done
h=$(printf '%s\n' "${hello[@]}" | median)
f=$(printf '%s\n' "${floor[@]}" | median)
d=$(printf '%s\n' "${ide[@]}" | median)
hs=$(printf '%s\n' "${hello[@]}" | spread)
fs=$(printf '%s\n' "${floor[@]}" | spread)
ds=$(printf '%s\n' "${ide[@]}" | spread)
awk -v h="$h" -v f="$f" -v d="$d" -v n="$runs" -v sf="$(spread_cell "$ds" "$fs")" -v sh="$(spread_cell "$ds" "$hs")" 'BEGIN {
    what = sprintf("IDE start to script window shown and painted, then exit (`--expert Quorvel`, median of %d)", n)
    printf "| %s | %.0f ms | plain Win32 program making, showing, painting and destroying the same windows, same prefix: %.0f ms | %.2f | <= 1.1 | %s |\n", what, d / 1000, f / 1000, d / f, sf
    printf "| %s | %.0f ms | one-window hello-world, same prefix: %.0f ms | %.2f | | %s |\n", what, d / 1000, h / 1000, d / h, sh
}'
