#!/bin/bash
# Every test: bootstrap, then configure, build and test each preset (native,
# win32), then run each fuzz target for a bounded time. Fails on any failure,
# after printing a summary of every step.
#
#   scripts/test-all.sh [step...]     steps: native win32 fuzz (default: all)
#   QUORVEL_FUZZ_SECONDS=120          total fuzzing budget, shared by the targets
#                                     (about 30 s each for the four of them)
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="$(nproc 2>/dev/null || echo 2)"
fuzz_budget="${QUORVEL_FUZZ_SECONDS:-120}"

bash scripts/bootstrap.sh || exit 1

steps=("$@")
((${#steps[@]})) || steps=(native win32 fuzz)

declare -A result
summary=()
failed=0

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
    local each=$(( fuzz_budget / ${#targets[@]} ))
    ((each > 0)) || each=1
    local bad=0 t name corpus seeds dict d
    for t in "${targets[@]}"; do
        name="$(basename "$t")"
        name="${name#fuzz_}"
        note "fuzz: $name for ${each}s"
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
        if "$t" "${dict[@]}" -max_total_time="$each" -timeout=10 -rss_limit_mb=2048 \
                -print_final_stats=1 -artifact_prefix="build/fuzz/" \
                "$corpus" "${seeds[@]}" >"build/fuzz/$name.log" 2>&1; then
            summary+=("[fuzz] $name: ok, $(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "build/fuzz/$name.log" | grep -Eo '[0-9]+$') runs in ${each}s")
        else
            tail -n 40 "build/fuzz/$name.log"
            summary+=("[fuzz] $name: FAILED (build/fuzz/$name.log)")
            bad=1
        fi
    done
    return "$bad"
}

declare -A took
for step in "${steps[@]}"; do
    started=$SECONDS
    case "$step" in
        native) run_preset native "$jobs" ;;
        # One Wine test at a time: the tests give windows the focus and the
        # keyboard, which a second GUI process under the same Wine server takes away.
        win32) run_preset win32 1 ;;
        fuzz) run_fuzz ;;
        *) echo "test-all: unknown step '$step' (native, win32, fuzz)" >&2; exit 2 ;;
    esac
    rc=$?
    took[$step]=$((SECONDS - started))
    if ((rc)); then
        result[$step]=FAILED
        failed=1
    else
        result[$step]=ok
    fi
done

note "summary"
for line in "${summary[@]}"; do
    echo "$line"
done
for step in "${steps[@]}"; do
    echo "$step: ${result[$step]} (${took[$step]} s)"
done
exit "$failed"
