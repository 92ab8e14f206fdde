#!/bin/bash
# Every benchmark, one command: the path lookups and Hierarchy labels natively
# (optimised, no sanitizers), then Navigate in a real window, the deferred call's
# delay and the IDE's start under Wine. Prints one table: each figure beside its
# baseline measured in the same run, their ratio and the target; the table in
# docs/performance.md is this output. Each program's own output goes to
# build/bench/bench.log.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="${QUORVEL_JOBS:-$(nproc 2>/dev/null || echo 2)}"

bash scripts/bootstrap.sh >/dev/null
cmake --preset bench >/dev/null
cmake --build --preset bench -j"$jobs" >/dev/null
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j"$jobs" >/dev/null

log=build/bench/bench.log
rows_file=build/bench/rows.md
: >"$log"
: >"$rows_file"
# A prefix of its own for the Wine figures, fresh from the tests' template, with
# its server up throughout so that no figure pays for starting one.
prefix=build/win32/wine/bench
wine_run=(cmake/wine-run.sh --prefix "$prefix" --template build/win32/wine/template)
"${wine_run[@]}" --fresh --server-start
trap '"${wine_run[@]}" --server-stop' EXIT

# The table's rows of a program's output, printed and kept for the summary; all of
# it, and its errors, go to the log.
rows() {
    tee -a "$log" | grep '^| ' | tee -a "$rows_file"
}

# One function per benchmark, each printing its rows; add new ones to the list
# in main below.
bench_paths() { build/bench/bin/bench_paths 2>>"$log" | rows; }
bench_navigate() { "${wine_run[@]}" build/win32/bin/bench_navigate_win32.exe 2>>"$log" | rows; }
bench_deferred_delay() { "${wine_run[@]}" build/win32/bin/bench_deferred_delay.exe 2>>"$log" | rows; }
bench_ide_start() { "${wine_run[@]}" --env bash bench/ide_start.sh "$root/build/win32/bin" 9 2>>"$log" | rows; }
bench_record_overhead() { "${wine_run[@]}" build/win32/bin/bench_record_overhead.exe 2>>"$log" | rows; }
# Suites: serial against --workers and against scripts/suite.sh (bench/suite.sh).
bench_suite() { "${wine_run[@]}" --env bash bench/suite.sh "$root" 5 2>>"$log" | rows; }
# Shards split by durations against the name hash (bench/shard_balance.cpp).
bench_shard_balance() { build/bench/bin/bench_shard_balance 2>>"$log" | rows; }
# The report page of a large suite opened in Chromium (bench/report_page.sh).
bench_report_page() { bash bench/report_page.sh "$root" build/bench/bin/bench_report_page 5 2>>"$log" | rows; }

header() {
    local cpu
    cpu="$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)"
    echo "Machine: $(nproc) cores (${cpu:-unknown CPU}), load average $(cut -d' ' -f1-3 /proc/loadavg) at the start;" \
         "$(wine --version 2>/dev/null || echo 'no Wine'), null display driver; native figures from the optimised" \
         "\`bench\` preset, Win32 ones from the \`win32\` preset (debug build) under Wine."
    echo
    echo "| what | figure | baseline (same run) | ratio | target |"
    echo "| --- | --- | --- | --- | --- |"
}

# The rows whose target does not hold in this run: a ratio above "<= R", or a
# figure not below "< T s".
misses() {
    echo
    echo "Load average $(cut -d' ' -f1-3 /proc/loadavg) at the end."
    awk -F'|' '
        function trim(t) { gsub(/^[ \t]+|[ \t\r]+$/, "", t); return t }
        function ms(t) { return t ~ / s$/ ? t * 1000 : t ~ / us$/ ? t / 1000 : t ~ / ns$/ ? t / 1e6 : t + 0 }
        {
            what = trim($2); figure = trim($3); ratio = trim($5); target = trim($6)
            if (target ~ /^<= /) { if (ratio + 0 > substr(target, 4) + 0) bad[++n] = what " (" ratio " against " target ")" }
            else if (target ~ /^< /) { if (ms(figure) >= ms(substr(target, 3))) bad[++n] = what " (" figure " against " target ")" }
        }
        END {
            if (!n) { print "Every target holds in this run."; exit }
            print "Targets that do not hold in this run:"
            for (i = 1; i <= n; i++) print "- " bad[i]
        }' "$rows_file"
}

main() {
    header
    bench_paths
    bench_navigate
    bench_deferred_delay
    bench_ide_start
    bench_record_overhead
    bench_suite
    bench_shard_balance
    bench_report_page
    misses
}

main
