#!/bin/bash
# A suite on every core under Wine, on one machine: a pool of Wine prefixes, each
# copied once from one template with its server started once (one Wine server
# saturates near one busy core, whatever --workers asks for), each running a
# suite of the same scripts that takes them from one queue as it frees up
# (--queue), so that the prefixes end together however long each script takes;
# then their reports merged into the whole suite's, its rows printed in the
# suite's order, and its exit code.
#
#   scripts/suite.sh [-j N] [-w K] [--template DIR] [--ide EXE] -- DEMOIDE_ARGS...
#
#   -j N            prefixes (default: the machine's cores, at most one per script)
#   -w K            scripts at a time in each prefix (default 2: an IDE waits for
#                   its server about half its time, so a server keeps two busy)
#   --template DIR  the prefix every one of the pool is copied from (default: the
#                   tests' template of the build, build/win32/wine/template)
#   --ide EXE       demoide.exe (default: build/win32/bin/demoide.exe)
#
# DEMOIDE_ARGS are the IDE's: --replay (files and folders), --timeout, --package,
# --expert, the suite's choice and retries (--tag, --grep, --last-failed,
# --retries, ...), and --junit FILE / --report DIR for the merged report. The
# times of an earlier report at FILE (or of --durations FILE) order the queue,
# longest first; without one, the suite's order; --shard is left out. Each prefix's own report is kept beside FILE as
# FILE-shard-I.xml, with its artefacts beside it (those of an earlier run are
# removed first, so only this run's are merged); without --junit they go to a
# folder that is removed.
#
# The exit code is the merged suite's; a prefix whose suite ended with another
# code than a suite's own (0 to 3: an IDE that could not start its run, 4 for a
# missing package, or one killed) or left no report fails the run with its code,
# and the scripts it had taken are errors of the merge. Ctrl+C or SIGTERM ends
# every prefix's suite and its IDEs, writes the merge of what had ended, and
# exits 130 or 143. However it ends, no Wine server, prefix or folder of the
# run is left.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
prefixes="$(nproc 2>/dev/null || echo 2)"
per_prefix=2
template="$root/build/win32/wine/template"
ide="$root/build/win32/bin/demoide.exe"
usage() { echo "usage: $0 [-j N] [-w K] [--template DIR] [--ide EXE] -- DEMOIDE_ARGS..."; }
while (($#)); do
    case "$1" in
        -h | --help) usage; sed -n '2,/^set -uo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        -j) prefixes="${2-}"; shift 2 || shift ;;
        -w) per_prefix="${2-}"; shift 2 || shift ;;
        --template) template="${2-}"; shift 2 || shift ;;
        --ide) ide="${2-}"; shift 2 || shift ;;
        --) shift; break ;;
        *) break ;;
    esac
done
if ! [[ "$prefixes" =~ ^[1-9][0-9]*$ && "$per_prefix" =~ ^[1-9][0-9]*$ ]] || (($# == 0)); then
    usage >&2
    exit 2
fi

# The merged report's options apart; the rest goes to every prefix's suite and
# to the merge. Each --replay is counted, to make no prefix that no script needs.
args=() junit="" report="" durations="" last_failed="" scripts=0
while (($#)); do
    case "$1" in
        --junit) junit="${2-}"; shift 2 || shift ;;
        --durations) durations="${2-}"; shift 2 || shift ;;
        --last-failed) last_failed=1; args+=("$1"); shift ;;
        --report) report="${2-}"; shift 2 || shift ;;
        --workers | --shard | --queue) shift 2 || shift ;;
        --replay)
            if [[ -d "${2-}" ]]; then
                scripts=$((scripts + $(find -L "$2" -maxdepth 1 -type f -iname '*.txt' 2>/dev/null | wc -l)))
            else
                scripts=$((scripts + 1))
            fi
            args+=("$1" "${2-}")
            shift 2 || shift ;;
        *) args+=("$1"); shift ;;
    esac
done
# A prefix costs its copy and its server's start, about what four scripts cost:
# a small suite gets fewer prefixes, each with at least four scripts.
want=$(((scripts + 3) / 4))
((scripts > 0 && prefixes > want)) && prefixes=$want

run="$root/cmake/wine-run.sh"
# Beside the template, so that a copy's DLLs are hard links of the template's.
mkdir -p "$(dirname "$template")"
work="$(mktemp -d "$(cd "$(dirname "$template")" && pwd)/suite.XXXXXX")" || exit 2
queue="$work/queue"
mkdir -p "$queue"
if [[ -n "$junit" ]]; then
    mkdir -p "$(dirname "$junit")"
    shard_base="${junit%.xml}-shard"
    [[ -s "$junit" ]] && cp "$junit" "$queue/durations.xml"
else
    shard_base="$work/shard"
fi
# --durations FILE orders the queue as an earlier report at FILE would.
[[ -n "$durations" && -s "$durations" ]] && cp "$durations" "$queue/durations.xml"
pids=()
merged=""
# Every server of the pool ended, and the pool with its prefixes, the queue and
# the scripts' folders in each prefix's Temp.
# The server of prefix $1 ended with every process it serves. Its registry and
# files go with the prefix, so nothing of them needs saving: each process of the
# prefix (its environment names it) is killed at once, and the server's own
# folder of sockets removed ("wineserver -k" saves the registry first and looks
# for the end at growing intervals, about half a second, which it does after
# 3 s when this has not ended them).
stop_server() {
    local p="$1" pids pid dir="" n
    pids="$(grep -lzx "WINEPREFIX=$p" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3)"
    [[ -n "$pids" ]] || return 0
    for pid in $pids; do
        [[ "$(readlink "/proc/$pid/exe" 2>/dev/null)" == */wineserver* ]] && dir="$(readlink "/proc/$pid/cwd" 2>/dev/null)"
    done
    kill -KILL $pids 2>/dev/null
    for pid in $pids; do
        for ((n = 0; n < 300; n++)); do
            [[ -d "/proc/$pid" && "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" != Z ]] || break
            sleep 0.01
        done
    done
    [[ "$dir" == */server-* ]] && rm -rf "$dir"
    if grep -qlzx "WINEPREFIX=$p" /proc/[0-9]*/environ 2>/dev/null; then
        WINEPREFIX="$p" wineserver -k </dev/null >/dev/null 2>&1
    fi
    return 0
}
# Every server from prefix $1 on, side by side.
stop_servers() {
    local i
    for ((i = $1; i <= prefixes; i++)); do
        [[ -d "$work/prefix-$i" ]] && stop_server "$work/prefix-$i" &
    done
    wait
}
cleanup() {
    trap '' INT TERM
    stop_servers 1
    rm -rf "$work"
}
# The merge of the reports that this run wrote, into --junit and --report; its
# exit code.
merge_reports() {
    local merge=() i
    for ((i = 1; i <= prefixes; i++)); do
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
    # Each prefix's wine-run.sh ends its suite, whose IDEs go with it; a prefix
    # still being made starts no suite after this.
    : >"$work/stopping"
    for p in "${pids[@]}"; do pkill -TERM -P "$p" 2>/dev/null; done
    wait
    # What had ended is not lost: the reports say which scripts did not finish.
    if [[ -z "$merged" && -d "$work/prefix-1" ]]; then
        merge_reports >/dev/null
    fi
    cleanup
    exit "$code"
}
trap "stop 130" INT
trap "stop 143" TERM
trap cleanup EXIT

# No report of an earlier run may stand in for one this run did not write.
rm -f "$shard_base"-[0-9]*.xml
# --last-failed: each prefix's suite reads the last run where its own --junit
# goes, so each is handed the merged report of the last run (which the merge
# reads as well) and all choose the same scripts; the suite replaces it at once.
last_run="$junit"
[[ -z "$last_run" && -n "$report" ]] && last_run="$report/results.xml"
if [[ -n "$last_failed" && -s "$last_run" ]]; then
    for ((i = 1; i <= prefixes; i++)); do cp "$last_run" "$shard_base-$i.xml"; done
fi
# Side by side on one display, a picture of the whole screen could show another
# prefix's IDE: each IDE keeps only its window's picture.
((prefixes > 1 || per_prefix > 1)) && export QUORVEL_SHARED_DISPLAY=1
# Each prefix of the pool copied once, its server started once for the whole run
# (the copies are part of the run's time), then its suite taking from the queue
# as soon as it is ready, while the others are still being copied.
prefix_run() {
    local i="$1" p="$work/prefix-$1"
    if ! "$run" --prefix "$p" --template "$template" --fresh --server-start >"$work/err-$i" 2>&1 </dev/null; then
        echo "suite.sh: the prefix $p could not be made from $template" >>"$work/err-$i"
        return 2
    fi
    [[ -e "$work/stopping" ]] && return 143
    "$run" --prefix "$p" "$ide" "${args[@]}" --queue "$queue" --workers "$per_prefix" \
        --junit "$shard_base-$i.xml" >"$work/out-$i" 2>"$work/err-$i" </dev/null
}
for ((i = 1; i <= prefixes; i++)); do
    prefix_run "$i" &
    pids+=($!)
done
codes=()
for ((i = 1; i <= prefixes; i++)); do
    wait "${pids[i - 1]}"
    codes[i]=$?
done
pids=()
# A prefix's suite that ended other than as a suite does (a usage error, a
# missing package, a killed IDE), or left no report, fails the run with its own code.
failed=""
for ((i = 1; i <= prefixes; i++)); do
    c="${codes[i]}"
    if ((c > 3)) || [[ ! -s "$shard_base-$i.xml" ]]; then
        cat "$work/err-$i" >&2
        echo "suite.sh: the suite of prefix $i/$prefixes ended with exit code $c$([[ -s "$shard_base-$i.xml" ]] || echo ", without a report")" >&2
        [[ -z "$failed" ]] && failed="$c"
        ((failed == 0)) && failed=2
    fi
done

# The merge runs in the first prefix; the others' servers end meanwhile.
stop_servers 2 &
merge_reports
code=$?
merged=yes
wait
[[ -n "$failed" ]] && code="$failed"
exit "$code"
