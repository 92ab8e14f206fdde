#!/bin/bash
# A 50-script suite (copies of examples/suite) one at a time, with --workers = the
# cores in one prefix, and through scripts/suite.sh with a prefix per worker (the
# prefixes' copies in its time), taking turns, the median of RUNS each; and the
# serial run's cost per script beside one IDE's start, one-line replay and exit,
# its floor. Prints four table rows.
#
#   wine-run.sh --prefix DIR --template TEMPLATE --env bash bench/suite.sh ROOT [RUNS]
set -euo pipefail
root="$1"
source "$root/bench/stats.sh"
runs="${2:-5}"
ide="$root/build/win32/bin/demoide.exe"
cores="$(nproc)"
drivers=$((cores < 12 ? cores : 12))
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/suite"
n=0
while ((n < 50)); do
    for f in "$root"/examples/suite/*.txt; do
        ((n < 50)) || break
        n=$((n + 1))
        cp "$f" "$work/suite/$(printf '%02d' "$n")-$(basename "$f")"
    done
done
printf '%s\n' 'CheckEditText("Application->MainForm[TMainForm]->NoSuchEdit[TEdit]","");' >"$work/one.txt"

# Milliseconds one command takes, its output dropped (a suite with a failing
# script exits 1).
took() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 </dev/null || true
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

took wine "$ide" --replay "$work/suite" --workers 1 >/dev/null
serial=() side=() driver=() floor=()
for ((i = 0; i < runs; i++)); do
    serial+=("$(took wine "$ide" --replay "$work/suite" --workers 1)")
    side+=("$(took wine "$ide" --replay "$work/suite" --workers "$cores")")
    driver+=("$(took "$root/scripts/suite.sh" -j "$drivers" --template "$QUORVEL_WINE_TEMPLATE" --ide "$ide" -- \
        --replay "$work/suite")")
    floor+=("$(took wine "$ide" --replay "$work/one.txt")")
done
s=$(printf '%s\n' "${serial[@]}" | median)
w=$(printf '%s\n' "${side[@]}" | median)
d=$(printf '%s\n' "${driver[@]}" | median)
f=$(printf '%s\n' "${floor[@]}" | median)
ss=$(printf '%s\n' "${serial[@]}" | spread)
ws=$(printf '%s\n' "${side[@]}" | spread)
ds=$(printf '%s\n' "${driver[@]}" | spread)
fs=$(printf '%s\n' "${floor[@]}" | spread)
awk -v s="$s" -v w="$w" -v d="$d" -v f="$f" -v c="$cores" -v j="$drivers" -v n="$runs" \
    -v sw="$(spread_cell "$ws" "$ss")" -v sd="$(spread_cell "$ds" "$ss")" -v sf="$(spread_cell "$ss" "$fs")" 'BEGIN {
    printf "| 50-script suite, --workers %d in one prefix (%.1f times the serial run; median of %d) | %.2f s | %.2f s serial | %.3f | <= %.3f | %s |\n", c, s / w, n, w / 1000, s / 1000, w / s, 1 / 4.5, sw
    printf "| 50-script suite, scripts/suite.sh -j %d, a prefix per worker, copies included (%.1f times; median of %d) | %.2f s | %.2f s serial | %.3f | <= %.3f | %s |\n", j, s / d, n, d / 1000, s / 1000, d / s, 1 / (0.6 * j), sd
    printf "| serial suite, per script (median of %d) | %.0f ms | %.0f ms one IDE start, one-line replay, exit | %.2f | | %s |\n", n, s / 50, f, s / 50 / f, sf
}'
