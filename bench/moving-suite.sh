#!/bin/bash
# The moving demo IDE's scripts with no wait written in them (bench/moving: Make and
# the Message view, the completion list, components dropped from the palette) and
# the session recorded on a display (tests/replay/ide/recorded-session.txt), 20
# copies of each as one suite, replayed with --workers 15 on the IDE as it is and
# slowed three times (DEMOIDE_SLOW=3). Prints one row per speed: scripts passed of
# those run, the suite's time, and the suite's exit code.
#
#   cmake/wine-run.sh --prefix DIR --env bash bench/moving-suite.sh ROOT [COPIES] [WORKERS]
set -euo pipefail
root="$1"
copies="${2:-20}"
workers="${3:-15}"
ide="$root/build/win32/bin/demoide.exe"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/suite"
for f in "$root"/bench/moving/*.txt "$root"/tests/replay/ide/recorded-session.txt; do
    for ((n = 1; n <= copies; ++n)); do
        cp "$f" "$work/suite/$(basename "$f" .txt)-$(printf '%02d' "$n").txt"
    done
done
total=$(ls "$work/suite" | wc -l)
echo "| IDE | scripts passed | suite time | exit code |"
echo "| --- | --- | --- | --- |"
failures=0
for slow in 1 3; do
    start=$(date +%s%N)
    code=0
    DEMOIDE_SLOW=$slow wine "$ide" --replay "$work/suite" --workers "$workers" >"$work/out-$slow.txt" 2>&1 </dev/null || code=$?
    end=$(date +%s%N)
    # A script's own summary says how its rows went; a passing one has no failed or error row.
    passed=$(grep -c "summary: run [0-9]*, ok [0-9]*, failed 0, error 0, not run 0" "$work/out-$slow.txt" || true)
    printf '| DEMOIDE_SLOW=%s, --workers %s | %s of %s | %d.%02d s | %s |\n' "$slow" "$workers" "$passed" "$total" \
        $(((end - start) / 1000000000)) $((((end - start) / 10000000) % 100)) "$code"
    if ((code != 0)); then
        failures=$((failures + 1))
        grep -E "failed: |error: " "$work/out-$slow.txt" | head -20 >&2 || true
    fi
done
exit $((failures > 0))
