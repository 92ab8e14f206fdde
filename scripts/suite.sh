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
# it; without --junit the shards' reports go to a folder that is removed.
# Ctrl+C or SIGTERM ends every worker and its IDEs.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
workers="$(nproc 2>/dev/null || echo 2)"
per_prefix=1
template="$root/build/win32/wine/template"
ide="$root/build/win32/bin/demoide.exe"
while (($#)); do
    case "$1" in
        -j) workers="$2"; shift 2 ;;
        -w) per_prefix="$2"; shift 2 ;;
        --template) template="$2"; shift 2 ;;
        --ide) ide="$2"; shift 2 ;;
        --) shift; break ;;
        *) break ;;
    esac
done
if ! [[ "$workers" =~ ^[1-9][0-9]*$ && "$per_prefix" =~ ^[1-9][0-9]*$ ]] || (($# == 0)); then
    echo "usage: $0 [-j N] [-w K] [--template DIR] [--ide EXE] -- DEMOIDE_ARGS..." >&2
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
stop() {
    for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null; done
    wait
    cleanup
    exit 130
}
cleanup() {
    # Each prefix's server, all at once: one by one they would cost a second each.
    for ((i = 1; i <= workers; i++)); do
        [[ -d "$work/prefix-$i" ]] && "$run" --prefix "$work/prefix-$i" --server-stop >/dev/null 2>&1 &
    done
    wait
    rm -rf "$work"
}
trap stop INT TERM

# The prefixes, copied side by side (the copy is part of the run's time).
for ((i = 1; i <= workers; i++)); do
    "$run" --prefix "$work/prefix-$i" --template "$template" --fresh --init >"$work/init-$i" 2>&1 </dev/null &
    pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || { cat "$work"/init-*; cleanup; exit 2; }; done
pids=()

# One shard per prefix, K scripts at a time in it.
for ((i = 1; i <= workers; i++)); do
    "$run" --prefix "$work/prefix-$i" "$ide" "${args[@]}" --shard "$i/$workers" --workers "$per_prefix" \
        --junit "$shard_base-$i.xml" >"$work/out-$i" 2>"$work/err-$i" </dev/null &
    pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done
pids=()
# A shard that could not even start (a usage error) says so here.
for ((i = 1; i <= workers; i++)); do
    if [[ ! -s "$shard_base-$i.xml" ]]; then
        cat "$work/err-$i" >&2
        cleanup
        exit 2
    fi
done

merge=()
for ((i = 1; i <= workers; i++)); do merge+=(--merge-junit "$shard_base-$i.xml"); done
[[ -n "$junit" ]] && merge+=(--junit "$junit")
[[ -n "$report" ]] && merge+=(--report "$report")
"$run" --prefix "$work/prefix-1" "$ide" "${args[@]}" "${merge[@]}" </dev/null
code=$?
cleanup
exit "$code"
