#!/bin/bash
# A suite on every core under Wine: one shard per worker, each in a Wine prefix
# of its own copied from one template (one Wine server saturates near five or six
# busy IDEs, whatever --workers asks for), then the shards' reports merged into
# the whole suite's, its rows printed in the suite's order, and its exit code.
#
#   scripts/suite.sh [-j N] [-w K] [--template DIR] [--ide EXE] -- DEMOIDE_ARGS...
#
#   -j N            prefixes, one shard each (default: the machine's cores)
#   -w K            scripts at a time in each prefix (default 1; a server serves
#                   up to about five busy IDEs, and each prefix costs its start)
#   --template DIR  the prefix every worker's is copied from (default: the
#                   tests' template of the build, build/win32/wine/template)
#   --ide EXE       demoide.exe (default: build/win32/bin/demoide.exe)
#
# DEMOIDE_ARGS are the IDE's: --replay (files and folders), --timeout, --package,
# --expert, and --junit FILE / --report DIR for the merged report. Each shard's
# own report is kept beside FILE as FILE-shard-I.xml, with its artefacts beside
# it (those of an earlier run are removed first, so only this run's are merged);
# without --junit the shards' reports go to a folder that is removed.
#
# The exit code is the merged suite's; a shard that ended with another code than
# a suite's own (0 to 3: an IDE that could not start its run, 4 for a missing
# package, or one killed) or left no report fails the run with its code, and its
# scripts are errors of the merge. Ctrl+C or SIGTERM ends every worker and its
# IDEs, writes the merge of what had ended, and exits 130 or 143.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
workers="$(nproc 2>/dev/null || echo 2)"
per_prefix=1
template="$root/build/win32/wine/template"
ide="$root/build/win32/bin/demoide.exe"
usage() { echo "usage: $0 [-j N] [-w K] [--template DIR] [--ide EXE] -- DEMOIDE_ARGS..."; }
while (($#)); do
    case "$1" in
        -h | --help) usage; sed -n '2,/^set -uo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        -j) workers="$2"; shift 2 ;;
        -w) per_prefix="$2"; shift 2 ;;
        --template) template="$2"; shift 2 ;;
        --ide) ide="$2"; shift 2 ;;
        --) shift; break ;;
        *) break ;;
    esac
done
if ! [[ "$workers" =~ ^[1-9][0-9]*$ && "$per_prefix" =~ ^[1-9][0-9]*$ ]] || (($# == 0)); then
    usage >&2
    exit 2
fi

# The merged report's options apart; the rest goes to every shard and the merge.
args=() junit="" report=""
while (($#)); do
    case "$1" in
        --junit) junit="$2"; shift 2 ;;
        --report) report="$2"; shift 2 ;;
        --workers | --shard) shift 2 ;;
        *) args+=("$1"); shift ;;
    esac
done

run="$root/cmake/wine-run.sh"
work="$(mktemp -d)"
if [[ -n "$junit" ]]; then
    mkdir -p "$(dirname "$junit")"
    shard_base="${junit%.xml}-shard"
else
    shard_base="$work/shard"
fi
pids=()
merged=""
# The merge of the shards' reports that this run wrote, into --junit and
# --report; its exit code.
merge_reports() {
    local merge=() i
    for ((i = 1; i <= workers; i++)); do
        [[ -s "$shard_base-$i.xml" ]] && merge+=(--merge-junit "$shard_base-$i.xml")
    done
    ((${#merge[@]})) || return 2
    [[ -n "$junit" ]] && merge+=(--junit "$junit")
    [[ -n "$report" ]] && merge+=(--report "$report")
    "$run" --prefix "$work/prefix-1" "$ide" "${args[@]}" "${merge[@]}" </dev/null
}
stop() {
    local code="$1"
    trap '' INT TERM
    for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null; done
    wait
    # What had ended is not lost: the shards' reports say which scripts did not finish.
    if [[ -z "$merged" && -d "$work/prefix-1" ]]; then
        merge_reports >/dev/null
    fi
    cleanup
    exit "$code"
}
trap "stop 130" INT
trap "stop 143" TERM

# The prefixes, copied side by side (the copy is part of the run's time).
for ((i = 1; i <= workers; i++)); do
    "$run" --prefix "$work/prefix-$i" --template "$template" --fresh --init >"$work/init-$i" 2>&1 </dev/null &
    pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || { cat "$work"/init-*; cleanup; exit 2; }; done
pids=()

# One shard per prefix, K scripts at a time in it; no report of an earlier run
# may stand in for one this run did not write.
rm -f "$shard_base"-[0-9]*.xml
# Side by side on one display, a picture of the whole screen could show another
# shard's IDE: each IDE keeps only its window's picture.
((workers > 1)) && export QUORVEL_SHARED_DISPLAY=1
for ((i = 1; i <= workers; i++)); do
    "$run" --prefix "$work/prefix-$i" "$ide" "${args[@]}" --shard "$i/$workers" --workers "$per_prefix" \
        --junit "$shard_base-$i.xml" >"$work/out-$i" 2>"$work/err-$i" </dev/null &
    pids+=($!)
done
codes=()
for ((i = 1; i <= workers; i++)); do
    wait "${pids[i - 1]}"
    codes[i]=$?
done
pids=()
# A shard that ended other than as a suite does (a usage error, a missing
# package, a killed IDE), or left no report, fails the run with its own code.
failed=""
for ((i = 1; i <= workers; i++)); do
    c="${codes[i]}"
    if ((c > 3)) || [[ ! -s "$shard_base-$i.xml" ]]; then
        cat "$work/err-$i" >&2
        echo "suite.sh: shard $i/$workers ended with exit code $c$([[ -s "$shard_base-$i.xml" ]] || echo ", without a report")" >&2
        [[ -z "$failed" ]] && failed="$c"
        ((failed == 0)) && failed=2
    fi
done

merge_reports
code=$?
merged=yes
[[ -n "$failed" ]] && code="$failed"
cleanup
exit "$code"
