#!/bin/bash
# Every test: bootstrap, then configure, build and test each preset (native,
# win32) and run each fuzz target for a bounded time. The Win32 step, the longest,
# runs beside the others (native, then fuzz), each line of output marked with its
# step. Fails on any failure, after printing a summary of every step.
#
#   scripts/test-all.sh [step...]     steps: native win32 fuzz (default: all)
#   QUORVEL_FUZZ_SECONDS=30           how long each fuzz target runs; the targets
#                                     run side by side
#   QUORVEL_JOBS=N                    builds and tests at most N at a time
#                                     (default: the number of cores)
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="${QUORVEL_JOBS:-$(nproc 2>/dev/null || echo 2)}"
fuzz_seconds="${QUORVEL_FUZZ_SECONDS:-30}"

bash scripts/bootstrap.sh || exit 1

steps=("$@")
((${#steps[@]})) || steps=(native win32 fuzz)

failed=0
# Each step writes its summary lines, result and time here: the steps run in
# subshells side by side.
report="$root/build/test-all"
rm -rf "$report"
mkdir -p "$report"
summary=()

note() { printf '\n=== %s ===\n' "$*"; }

# configure + build + ctest of one preset; the ctest summary lines are kept.
run_preset() {
    local preset="$1" ctest_jobs="$2" log
    note "$preset: configure"
    cmake --preset "$preset" || return 1
    note "$preset: build"
    cmake --build --preset "$preset" -j"$jobs" || return 1
    note "$preset: test"
    log="build/$preset/ctest-summary.log"
    ctest --test-dir "build/$preset" --output-on-failure -j"$ctest_jobs" 2>&1 | tee "$log"
    local rc="${PIPESTATUS[0]}"
    summary+=("[$preset] $(grep -E 'tests passed|No tests were found' "$log" | tail -n1)")
    # A skipped test says why (a line "skipped: ..."); the reason goes into the summary,
    # so that a picture test that did not run cannot pass unnoticed.
    local skipped reason
    skipped="$(sed -n 's/^ *[0-9]*\/[0-9]* *Test *#[0-9]*: *\([^ ]*\) .*\*\*\*Skipped.*/\1/p' "$log")"
    for t in $skipped; do
        reason="$(awk -v t="$t" '$0 ~ "^[0-9]+/[0-9]+ Testing: " t "$" { on = 1; next }
                                 on && /^[0-9]+\/[0-9]+ Testing: / { on = 0 }
                                 on && /^skipped: / { print; exit }' \
                  "build/$preset/Testing/Temporary/LastTest.log" 2>/dev/null || true)"
        summary+=("[$preset] SKIPPED $t: ${reason:-no reason given}")
    done
    return "$rc"
}

run_fuzz() {
    note "fuzz: configure"
    cmake --preset fuzz || return 1
    note "fuzz: build"
    cmake --build --preset fuzz -j"$jobs" || return 1
    local targets=(build/fuzz/bin/fuzz_*)
    if [[ ! -e "${targets[0]}" ]]; then
        summary+=("[fuzz] no fuzz targets")
        return 0
    fi
    # Side by side: each target is one process, and the build above has left
    # the cores idle.
    local bad=0 t name corpus seeds dict d
    local -a names=() pids=()
    for t in "${targets[@]}"; do
        name="$(basename "$t")"
        name="${name#fuzz_}"
        # New inputs go into the build tree; the checked-in seeds are only read.
        corpus="build/fuzz/corpus/$name"
        mkdir -p "$corpus"
        seeds=()
        for d in "fuzz/corpus/$name" "fuzz/corpus/fuzz_$name"; do
            [[ -d "$d" ]] && seeds+=("$d")
        done
        dict=()
        for d in "fuzz/$name.dict" "fuzz/fuzz_$name.dict"; do
            [[ -f "$d" ]] && dict=("-dict=$d")
        done
        note "fuzz: $name for ${fuzz_seconds}s"
        "$t" "${dict[@]}" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="build/fuzz/$name-" \
            "$corpus" "${seeds[@]}" >"build/fuzz/$name.log" 2>&1 &
        names+=("$name")
        pids+=("$!")
    done
    local i
    for i in "${!pids[@]}"; do
        name="${names[$i]}"
        if wait "${pids[$i]}"; then
            summary+=("[fuzz] $name: ok, $(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "build/fuzz/$name.log" | grep -Eo '[0-9]+$') runs in ${fuzz_seconds}s")
        else
            note "fuzz: $name FAILED"
            tail -n 40 "build/fuzz/$name.log"
            summary+=("[fuzz] $name: FAILED (build/fuzz/$name.log)")
            bad=1
        fi
    done
    return "$bad"
}

# One step, its output marked "[step] ", its summary lines, result and time kept
# in $report for the summary.
run_step() {
    local step="$1" started=$SECONDS rc
    summary=()
    case "$step" in
        native) run_preset native "$jobs" ;;
        # Side by side: each Wine test has a prefix, a wineserver and so a
        # keyboard focus of its own.
        win32) run_preset win32 "$jobs" ;;
        fuzz) run_fuzz ;;
    esac
    rc=$?
    ((${#summary[@]})) && printf '%s\n' "${summary[@]}" >"$report/$step.summary"
    if ((rc)); then
        echo "$step: FAILED ($((SECONDS - started)) s)" >"$report/$step.result"
    else
        echo "$step: ok ($((SECONDS - started)) s)" >"$report/$step.result"
    fi
    return "$rc"
}

# The steps of one lane, one after another, each line marked with its step.
run_lane() {
    local step
    for step in "$@"; do
        run_step "$step" 2>&1 | sed -u "s/^/[$step] /"
    done
}

for step in "${steps[@]}"; do
    case "$step" in
        native|win32|fuzz) ;;
        *) echo "test-all: unknown step '$step' (native, win32, fuzz)" >&2; exit 2 ;;
    esac
done
win32_lane=() other_lane=()
for step in "${steps[@]}"; do
    if [[ "$step" == win32 ]]; then win32_lane+=("$step"); else other_lane+=("$step"); fi
done
started=$SECONDS
pids=()
((${#win32_lane[@]})) && { run_lane "${win32_lane[@]}" & pids+=("$!"); }
# The other lane yields somewhat to the Win32 one, the longer: its build and the
# fuzzers' fixed time take mostly what the Win32 step leaves, and the Win32 tests
# that judge a dialog busy by the CPU time its thread gets are less starved by
# them. Only somewhat: on a machine busy with other work, a lane far below
# everything else would become the longer one.
((${#other_lane[@]})) && { (renice -n 5 -p "$BASHPID" >/dev/null 2>&1 || true; run_lane "${other_lane[@]}") &
                           pids+=("$!"); }
for pid in "${pids[@]}"; do
    wait "$pid"
done

note "summary"
for step in "${steps[@]}"; do
    [[ -f "$report/$step.summary" ]] && cat "$report/$step.summary"
done
for step in "${steps[@]}"; do
    if [[ -f "$report/$step.result" ]]; then
        cat "$report/$step.result"
        grep -q ': ok ' "$report/$step.result" || failed=1
    else
        echo "$step: FAILED (no result)"
        failed=1
    fi
done
echo "all steps: $((SECONDS - started)) s"
exit "$failed"
