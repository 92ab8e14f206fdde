#!/bin/bash
# Suites under Wine, each beside its floor measured in the same run, taking turns,
# the median of RUNS each; prints the table's rows:
#  - 240 five-line scripts (copies of examples/suite/3-fresh-ide.txt) through
#    scripts/suite.sh with its defaults (its prefixes' copies and servers in its
#    time), against the machine's ideal: a warm prefix per core, its server up,
#    each running lone IDEs one after another on an even split;
#  - the same 240 in those warm prefixes, a suite in each taking from one queue
#    (--queue, what scripts/suite.sh runs in each), against the same ideal: the
#    runner's own cost with every prefix busy;
#  - 15 scripts through scripts/suite.sh against --workers 4 in one prefix;
#  - the suite process's own CPU (user and system) with --junit at 960 scripts
#    in one prefix, against the same run without it.
#
#   wine-run.sh --prefix DIR --template TEMPLATE --env bash bench/suite.sh ROOT [RUNS]
set -euo pipefail
root="$1"
source "$root/bench/stats.sh"
runs="${2:-3}"
ide="$root/build/win32/bin/demoide.exe"
run="$root/cmake/wine-run.sh"
template="$QUORVEL_WINE_TEMPLATE"
cores="$(nproc)"
work="$(mktemp -d "$(dirname "$template")/bench-suite.XXXXXX")"
warm=()
finish() {
    local p
    for p in "${warm[@]}"; do "$run" --prefix "$p" --server-stop; done
    rm -rf "$work"
}
trap finish EXIT
script="$root/examples/suite/3-fresh-ide.txt"
# suite N: a folder of N copies of the script.
suite() {
    mkdir -p "$work/s$1"
    for ((i = 1; i <= $1; i++)); do cp "$script" "$work/s$1/$(printf '%04d' "$i").txt"; done
    echo "$work/s$1"
}
s240="$(suite 240)"
s15="$(suite 15)"
s960="$(suite 960)"

# Milliseconds one command takes, its output dropped.
took() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 </dev/null || true
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
# Milliseconds of CPU (user and system) of one command's process and the
# children it waited for: a suite's IDEs are not among them (Wine starts them
# apart), so this is the suite process's own.
cpu_of() {
    /usr/bin/time -o "$work/cpu" -f '%U %S' "$@" >/dev/null 2>&1 </dev/null || true
    awk '{ printf "%d\n", ($1 + $2) * 1000 }' "$work/cpu"
}

# The warm prefixes of the ideal, one per core, their servers up.
for ((p = 1; p <= cores; p++)); do
    warm+=("$work/warm-$p")
    "$run" --prefix "$work/warm-$p" --template "$template" --fresh --server-start &
done
wait
# ideal: each warm prefix runs lone IDEs on its share, one after another.
ideal() {
    local p
    for ((p = 1; p <= cores; p++)); do
        (
            export WINEPREFIX="$work/warm-$p"
            n=0
            for f in "$s240"/*.txt; do
                ((n++ % cores == p - 1)) && wine "$ide" --replay "$f" >/dev/null 2>&1 </dev/null
            done
            true
        ) &
    done
    wait
}
# queued: a suite in each warm prefix, all taking from one queue.
queued() {
    local p q="$work/queue"
    rm -rf "$q"
    mkdir -p "$q"
    for ((p = 1; p <= cores; p++)); do
        WINEPREFIX="$work/warm-$p" wine "$ide" --replay "$s240" --queue "$q" --workers 1 \
            --junit "$work/queued-$p.xml" >/dev/null 2>&1 </dev/null &
    done
    wait
}
driver() { "$root/scripts/suite.sh" --template "$template" --ide "$ide" -- --replay "$1"; }

ideal >/dev/null
ideals=() queues=() drivers=() small=() fours=() withj=() without=()
for ((i = 0; i < runs; i++)); do
    ideals+=("$(took ideal)")
    queues+=("$(took queued)")
    drivers+=("$(took driver "$s240")")
    small+=("$(took driver "$s15")")
    fours+=("$(took wine "$ide" --replay "$s15" --workers 4)")
done
for p in "${warm[@]}"; do "$run" --prefix "$p" --server-stop; done
warm=()
# The 960 in this prefix (its server up), the cores' worth at a time.
for ((i = 0; i < runs; i++)); do
    without+=("$(cpu_of wine "$ide" --replay "$s960" --workers "$cores")")
    withj+=("$(cpu_of wine "$ide" --replay "$s960" --workers "$cores" --junit "$work/r960.xml")")
done

m() { printf '%s\n' "$@" | median; }
sp() { printf '%s\n' "$@" | spread; }
awk -v c="$cores" -v n="$runs" \
    -v id="$(m "${ideals[@]}")" -v q="$(m "${queues[@]}")" -v d="$(m "${drivers[@]}")" \
    -v s="$(m "${small[@]}")" -v f="$(m "${fours[@]}")" -v j="$(m "${withj[@]}")" -v o="$(m "${without[@]}")" \
    -v sd="$(spread_cell "$(sp "${drivers[@]}")" "$(sp "${ideals[@]}")")" \
    -v sq="$(spread_cell "$(sp "${queues[@]}")" "$(sp "${ideals[@]}")")" \
    -v ss="$(spread_cell "$(sp "${small[@]}")" "$(sp "${fours[@]}")")" \
    -v sj="$(spread_cell "$(sp "${withj[@]}")" "$(sp "${without[@]}")")" 'BEGIN {
    printf "| 240 five-line scripts, scripts/suite.sh with its defaults (%d prefixes, their copies and servers included; per script, median of %d) | %.1f ms | %d warm prefixes running lone IDEs on an even split: %.1f ms | %.2f | <= 1.5 | %s |\n", c, n, d / 240, c, id / 240, d / id, sd
    printf "| 240 five-line scripts, a suite in each of %d warm prefixes taking from one queue (the runner alone; per script, median of %d) | %.1f ms | %d warm prefixes running lone IDEs on an even split: %.1f ms | %.2f | | %s |\n", c, n, q / 240, c, id / 240, q / id, sq
    printf "| 15 five-line scripts, scripts/suite.sh with its defaults (median of %d) | %.2f s | --workers 4 in one prefix: %.2f s | %.2f | <= 1 | %s |\n", n, s / 1000, f / 1000, s / f, ss
    printf "| the suite process'"'"'s CPU with --junit, 960 scripts, --workers %d in one prefix (median of %d) | %.2f s | the same run without --junit: %.2f s | %.2f | <= 1.1 | %s |\n", c, n, j / 1000, o / 1000, j / o, sj
}'
