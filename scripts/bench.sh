#!/bin/bash
# Every benchmark, one command: the path lookups and Hierarchy labels natively
# (optimised, no sanitizers), then Navigate in a real window, the deferred call's
# delay and the IDE's start under Wine. Prints one table: each figure beside its
# baseline measured in the same run, their ratio, the target and the spread of
# both over their runs; the table in docs/performance.md is this output. Each
# program's own output goes to build/bench/bench.log.
#
# Under Wine a program waits for its server at every round trip; with the two on
# different cores that wait is a wake-up across cores, which a busy machine makes
# shorter and an idle one longer. So each program runs with its server (and the
# Wine services it starts) on one core, the one idlest when that program starts
# (QUORVEL_BENCH_CORE names one for all); the native program too. The suite
# rows, which run many programs side by side, are not pinned.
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
# its server up throughout each program so that no figure pays for starting one.
prefix=build/win32/wine/bench
wine_run=(cmake/wine-run.sh --prefix "$prefix" --template build/win32/wine/template)

# The core of this process's own that was idlest over half a second.
idlest_core() {
    local allowed first second
    allowed="$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)"
    first="$(grep '^cpu[0-9]' /proc/stat)"
    sleep 0.5
    second="$(grep '^cpu[0-9]' /proc/stat)"
    awk -v allowed="$allowed" '
        BEGIN {
            n = split(allowed, parts, ",")
            for (i = 1; i <= n; i++) {
                if (split(parts[i], r, "-") == 2) { for (c = r[1]; c <= r[2]; c++) ok[c] = 1 }
                else ok[parts[i]] = 1
            }
        }
        { core = substr($1, 4) + 0; idle = $5 + $6 }
        FNR == NR { before[core] = idle; next }
        core in ok && (best == "" || idle - before[core] > most) { best = core; most = idle - before[core] }
        END { print best == "" ? 0 : best }' <(printf '%s\n' "$first") <(printf '%s\n' "$second")
}
"${wine_run[@]}" --fresh --init
trap '"${wine_run[@]}" --server-stop' EXIT

# Before each program: the idlest core, and the prefix's server (with the
# services its first program starts) started anew on it; "pinned" runs a command
# there. The cores used are listed at the end of the table.
pinned=()
cores_used=()
pin() {
    local core="${QUORVEL_BENCH_CORE:-$(idlest_core)}"
    "${wine_run[@]}" --server-stop
    taskset -c "$core" "${wine_run[@]}" --server-start
    pinned=(taskset -c "$core")
    cores_used+=("$1 on core $core")
}

# The table's rows of a program's output, printed and kept for the summary; all of
# it, and its errors, go to the log.
rows() {
    tee -a "$log" | grep '^| ' | tee -a "$rows_file"
}

# One function per benchmark, each printing its rows; add new ones to the list
# in main below.
bench_paths() { pin paths; "${pinned[@]}" build/bench/bin/bench_paths 2>>"$log" | rows; }
bench_navigate() {
    pin navigate
    "${pinned[@]}" "${wine_run[@]}" build/win32/bin/bench_navigate_win32.exe 2>>"$log" | rows
}
bench_deferred_delay() {
    pin "deferred call"
    "${pinned[@]}" "${wine_run[@]}" build/win32/bin/bench_deferred_delay.exe 2>>"$log" | rows
}
bench_ide_start() {
    pin "IDE start"
    "${pinned[@]}" "${wine_run[@]}" --env bash bench/ide_start.sh "$root/build/win32/bin" 9 2>>"$log" | rows
}
bench_record_overhead() {
    pin recording
    "${pinned[@]}" "${wine_run[@]}" build/win32/bin/bench_record_overhead.exe 2>>"$log" | rows
}
bench_wait_lines() {
    pin waiting
    "${pinned[@]}" "${wine_run[@]}" build/win32/bin/bench_wait_lines.exe 2>>"$log" | rows
}
# Suites (bench/suite.sh): scripts/suite.sh against the machine's ideal and
# against --workers 4, the runner alone, and --junit's CPU at 960 scripts; with
# a server of their own that is not pinned.
bench_suite() {
    "${wine_run[@]}" --server-stop
    "${wine_run[@]}" --server-start
    "${wine_run[@]}" --env bash bench/suite.sh "$root" 3 2>>"$log" | rows
}
# Shards split by durations against the name hash (bench/shard_balance.cpp): a
# figure of the split, the same in every run.
bench_shard_balance() { build/bench/bin/bench_shard_balance 2>>"$log" | rows; }
# The report page of a large suite opened in Chromium (bench/report_page.sh).
bench_report_page() { bash bench/report_page.sh "$root" build/bench/bin/bench_report_page 5 2>>"$log" | rows; }

header() {
    local cpu
    cpu="$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)"
    echo "Machine: $(nproc) cores (${cpu:-unknown CPU}), load average $(cut -d' ' -f1-3 /proc/loadavg) at the start;" \
         "$(wine --version 2>/dev/null || echo 'no Wine'), null display driver; native figures from the optimised" \
         "\`bench\` preset, Win32 ones from the \`win32\` preset (debug build) under Wine; each program but the" \
         "suites' pinned, with its Wine server, to the core idlest when it starts. Spread: half the runs lie within it" \
         "of the median."
    echo
    echo "| what | figure | baseline (same run) | ratio | target | spread (figure / baseline) |"
    echo "| --- | --- | --- | --- | --- | --- |"
}

# The rows whose target does not hold in this run (a ratio above "<= R", or a
# figure not below "< T s"), then those whose spread is marked.
misses() {
    echo
    echo "Load average $(cut -d' ' -f1-3 /proc/loadavg) at the end; $(IFS=,; echo "${cores_used[*]}" | sed 's/,/, /g')."
    awk -F'|' '
        function trim(t) { gsub(/^[ \t]+|[ \t\r]+$/, "", t); return t }
        function ms(t) { return t ~ / s$/ ? t * 1000 : t ~ / us$/ ? t / 1000 : t ~ / ns$/ ? t / 1e6 : t + 0 }
        {
            what = trim($2); figure = trim($3); ratio = trim($5); target = trim($6)
            if (target ~ /^<= /) { if (ratio + 0 > substr(target, 4) + 0) bad[++n] = what " (" ratio " against " target ")" }
            else if (target ~ /^< /) { if (ms(figure) >= ms(substr(target, 3))) bad[++n] = what " (" figure " against " target ")" }
        }
        trim($7) ~ /outside/ { wide[++w] = what " (" trim($7) ")" }
        END {
            if (!n) print "Every target holds in this run."
            else {
                print "Targets that do not hold in this run:"
                for (i = 1; i <= n; i++) print "- " bad[i]
            }
            if (!w) print "Every row'"'"'s spread is within ±5%."
            else {
                print "Rows whose spread is outside ±5% (not to be compared from run to run):"
                for (i = 1; i <= w; i++) print "- " wide[i]
            }
        }' "$rows_file"
}

main() {
    header
    bench_paths
    bench_navigate
    bench_deferred_delay
    bench_ide_start
    bench_record_overhead
    bench_wait_lines
    bench_suite
    bench_shard_balance
    bench_report_page
    misses
}

main
