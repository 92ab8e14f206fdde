#!/bin/bash
# Files that are no files, and ordinary names: a pipe whose writer never writes
# (read as a script or a report to merge, written as a report), a full standard
# output, a long script name, a folder's scripts named as files are, pictures
# asked for without a display. Every run ends within its --timeout and never
# answers 0 for what it lost.
#
#   check-streams.sh DEMOIDE.EXE SOURCE_DIR     (in a prefix: QUORVEL_WINEPREFIX)
set -uo pipefail

ide="$1"
src="$2"
run="$src/cmake/wine-run.sh"
work="$(mktemp -d)"
writers=()
cleanup() {
    for w in "${writers[@]}"; do kill "$w" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}
ok() { echo "ok   $*"; }
# Each run has 30 s: one that hangs fails here instead of holding the test.
replay() {
    timeout 30 "$run" "$ide" "$@" >"$work/out" 2>"$work/err" </dev/null
    code=$?
}
show() {
    echo "---- exit code $code; standard output:"
    cat "$work/out"
    echo "---- standard error:"
    cat "$work/err"
}

pass="$src/examples/suite/3-fresh-ide.txt"
mkdir -p "$work/s"
cp "$pass" "$work/s/pass.txt"
# A FIFO that a writer holds open without writing, as a stalled producer does.
mkfifo "$work/stalled" "$work/unread.xml"
sleep 600 >"$work/stalled" &
writers+=($!)

# ---- pipes and full devices: what | arguments | exit code | on standard error
while IFS='|' read -r what args want_code want_err; do
    eval "set -- $args"
    replay "$@"
    if ((code == want_code)) && grep -qF -- "$want_err" "$work/err"; then
        ok "$what: exit $code"
    else
        fail "$what (wanted exit $want_code and: $want_err)"
        show
    fi
done <<TABLE
a lone script from a pipe that never writes ends at --timeout|--replay "$work/stalled" --timeout 2|2|cannot read $work/stalled: nothing more came from it for 2 seconds (--timeout)
a suite's script from that pipe is a script error, the rest run|--replay "$work/stalled" --replay "$work/s/pass.txt" --timeout 2|2|cannot read $work/stalled: nothing more came from it
a merge of a report from that pipe|--replay "$work/s" --merge-junit "$work/stalled" --timeout 2|2|cannot read the report $work/stalled: nothing more came from it
a merge of a folder given as a report|--replay "$work/s" --merge-junit "$work/s"|2|cannot read the report $work/s: it is a folder
a JUnit report to a pipe|--replay "$work/s/pass.txt" --junit "$work/unread.xml"|2|cannot write the report $work/unread.xml: it is a pipe
TABLE

timeout 30 "$run" "$ide" --replay "$work/s/pass.txt" >/dev/full 2>"$work/err" </dev/null
code=$?
if ((code == 2)) && grep -qF "cannot write to standard output: No space left on device" "$work/err"; then
    ok "a replay whose rows cannot be written (>/dev/full): exit 2, said"
else
    fail "a replay to /dev/full"
    show
fi
timeout 30 "$run" "$ide" --export-cpp "$work/s/pass.txt" >/dev/full 2>"$work/err" </dev/null
code=$?
if ((code == 2)) && grep -qF "cannot write to standard output" "$work/err"; then
    ok "an export to /dev/full: exit 2, said"
else
    fail "an export to /dev/full"
    show
fi

# ---- ordinary names
long="$(printf 'a%.0s' $(seq 242)).txt"
cp "$src/examples/locked-option.txt" "$work/s/$long"
replay --replay "$work/s/$long" --trace "all:$work/long-trace"
if ((code == 1)) && ! grep -q "not kept" "$work/err" && ls "$work/long-trace" | grep -q '\.record$'; then
    ok "a script of a 246-character name keeps its artefacts"
else
    fail "a script of a 246-character name"
    show | cut -c1-300
fi
rm "$work/s/$long"
mkdir -p "$work/w/s2"
cp "$pass" "$work/w/s2/p3.txt"
(cd "$work/w" && timeout 30 "$run" "$ide" --replay s2 --replay s2/p3.txt >"$work/out" 2>"$work/err" </dev/null)
code=$?
if ((code == 0)) && [[ "$(grep '^==' "$work/out")" == $'== s2/p3.txt\n== s2/p3.txt' ]]; then
    ok "a folder's scripts are named with '/', as files given are"
else
    fail "the names of a folder's scripts"
    show
fi

# ---- pictures asked for on the null display driver: a window's is drawn as a
# failing line's is; one that cannot be kept is a failed row
options='Application->ProjectOptions[TProjectOptionsForm]'
{
    echo 'ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]"); *async*'
    echo "// screenshot options $options"
    echo "ClickButton(\"$options->CancelButton[TButton]\");"
} >"$work/s/window-picture.txt"
replay --replay "$work/s/window-picture.txt" --screenshots "$work/shots"
if ((code == 0)) && [[ "$(head -c 2 "$work/shots/options.bmp" 2>/dev/null)" == BM ]] &&
    (($(stat -c %s "$work/shots/options.bmp") > 100000)); then
    ok "// screenshot NAME PATH headless: the window's picture is kept"
else
    fail "// screenshot NAME PATH headless"
    show
fi
sed -i "2a // screenshot whole" "$work/s/window-picture.txt"
replay --replay "$work/s/window-picture.txt" --screenshots "$work/shots"
if ((code == 1)) && grep -qF "3: failed: // screenshot whole // no picture whole: cannot copy the screen here" "$work/out" &&
    grep -qx "summary: run 3, ok 2, failed 1, error 0, not run 0" "$work/out"; then
    ok "a picture that cannot be kept is a failed row"
else
    fail "a picture that cannot be kept"
    show
fi
rm "$work/s/window-picture.txt"

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
