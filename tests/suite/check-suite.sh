#!/bin/bash
# The suite runner as a CI uses it: demoide.exe --replay with several scripts or a
# folder, its rows, exit code and JUnit report, for the inputs that could make a
# suite pass what did not pass, lose a script or leave processes and files behind.
#
#   check-suite.sh DEMOIDE.EXE SOURCE_DIR     (in a prefix: QUORVEL_WINEPREFIX)
set -uo pipefail

ide="$1"
src="$2"
run="$src/cmake/wine-run.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
temp_dir() { echo "$QUORVEL_WINEPREFIX"/drive_c/users/*/Temp; }
# The suite hands its IDEs full Windows paths (Z:\tmp\...): the pid of the IDE
# replaying SCRIPT of this run's folder.
tag="$(basename "$work")"
ide_of() { ps -eo pid=,args= | awk -v t="$tag" -v s="$1" 'index($0, t) && index($0, "--replay ") && index($0, s) && !/--junit/ && !/wine-run/ {print $1}'; }

failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}
ok() { echo "ok   $*"; }

# suite ARGS...: runs demoide.exe; $code, $work/out, $work/err.
suite() {
    "$run" "$ide" "$@" >"$work/out" 2>"$work/err" </dev/null
    code=$?
}
# xpath QUERY: the report's answer.
xpath() { xmllint --xpath "$1" "$work/r.xml" 2>/dev/null; }
xpath_of() { xmllint --xpath "$2" "$1" 2>/dev/null; }
show() {
    echo "---- exit code $code; standard output:"
    cat "$work/out"
    echo "---- standard error:"
    cat "$work/err"
}
# expect WHAT CODE ROW [QUERY WANT]...: the exit code, the suite row, and the report.
expect() {
    local what="$1" want_code="$2" row="$3" good=1
    shift 3
    ((code == want_code)) || { echo "     exit code $code, expected $want_code"; good=0; }
    if [[ -n "$row" ]] && [[ "$(tail -n1 "$work/out")" != "$row" ]]; then
        echo "     last row '$(tail -n1 "$work/out")', expected '$row'"
        good=0
    fi
    while (($#)); do
        local got
        got="$(xpath "$1")"
        [[ "$got" == "$2" ]] || { echo "     $1 is '$got', expected '$2'"; good=0; }
        shift 2
    done
    if ((good)); then ok "$what"; else fail "$what"; show; fi
}

ok_script="$src/examples/suite/3-fresh-ide.txt"
mkdir -p "$work/s"
cp "$ok_script" "$work/s/ok.txt"
# A dialog that nobody closes: about a second after its last line the replay
# closes it and ends with an error; the checks that stop its IDE do so before.
printf '%s\n' 'ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]"); *async*' \
    >"$work/s/hang.txt"
printf '// a comment\n\n   \n' >"$work/s/empty.txt"

# ---- a suite never passes what did not pass ---------------------------------

# The IDE of a script killed in the middle of its replay: Wine answers 0 for a
# process ended by a signal, and its rows have no summary.
for sig in KILL TERM; do
    "$run" "$ide" --replay "$work/s/hang.txt" --replay "$work/s/ok.txt" --junit "$work/r.xml" --timeout 60 --workers 1 \
        >"$work/out" 2>"$work/err" </dev/null &
    leader=$!
    child=""
    for _ in $(seq 100); do
        child="$(ide_of hang.txt)"
        [[ -n "$child" ]] && break
        sleep 0.1
    done
    sleep 0.3
    [[ -n "$child" ]] && kill -"$sig" $child
    wait "$leader"
    code=$?
    expect "an IDE killed by SIG$sig is an error, ended before its summary" 1 \
        "suite: 2 scripts, 1 passed, 0 failed, 1 error, 0 skipped" \
        'string(//testcase[1]/error/@type)' ended \
        'starts-with(//testcase[1]/error/@message, "ended before its summary")' true
done

# Nothing to run is no pass, for a suite and for a lone script.
suite --replay "$work/s/empty.txt" --junit "$work/r.xml"
expect "a suite of a comments-only script: skipped, nothing ran, exit 1" 1 \
    "suite: 1 script, 0 passed, 0 failed, 0 errors, 1 skipped" \
    'string(//testcase/skipped/@message)' "no command lines" 'string(/testsuite/@skipped)' 1
suite --replay "$work/s/empty.txt"
expect "a lone comments-only script: exit 1" 1 "summary: run 0, ok 0, failed 0, error 0, not run 0"
grep -q "has no command lines: nothing ran" "$work/err" || { fail "the lone empty script says why"; show; }
suite --replay "$work/s/empty.txt" --replay "$work/s/ok.txt"
expect "a skipped script beside one that passed: exit 0" 0 "suite: 2 scripts, 1 passed, 0 failed, 0 errors, 1 skipped"

# ---- what the suite reads and prints -----------------------------------------

mkdir -p "$work/case"
cp "$ok_script" "$work/case/B.TXT"
cp "$ok_script" "$work/case/c.Txt"
cp "$ok_script" "$work/case/d.md"
suite --replay "$work/case" --junit "$work/r.xml"
expect "a folder takes *.txt in any case" 0 "suite: 2 scripts, 2 passed, 0 failed, 0 errors, 0 skipped" \
    'string(//testcase[1]/@name)' B.TXT 'string(//testcase[2]/@name)' c.Txt \
    'string(//testcase[1]/@classname)' "$work/case"

# Folders whose full Windows path (Z:\...) is 259, 260, 261 and 300 characters.
for n in 259 260 261 300; do
    win="Z:$work/long/"
    pad=$((n - ${#win}))
    dir="$work/long/$(head -c $((pad > 200 ? 200 : pad)) /dev/zero | tr '\0' a)"
    ((pad > 200)) && dir="$dir/$(head -c $((pad - 201)) /dev/zero | tr '\0' b)"
    mkdir -p "$dir"
    cp "$ok_script" "$dir/ok.txt"
    suite --replay "$dir" --junit "$work/r.xml"
    expect "a folder of a $n-character path" 0 "suite: 1 script, 1 passed, 0 failed, 0 errors, 0 skipped" \
        'string(//testcase/@name)' ok.txt
    rm -rf "$work/long"
done

# Names as given: a letter the code page lacks is no other file's letter.
mkdir -p "$work/names" "$work/αβ"
cp "$ok_script" "$work/names/alpha.txt"
cp "$ok_script" "$work/names/αlpha.txt"
cp "$ok_script" "$work/αβ/ok.txt"
suite --replay "$work/names" --junit "$work/r.xml"
expect "a name the code page cannot hold is refused by its own name, the other runs" 1 \
    "suite: 2 scripts, 1 passed, 0 failed, 1 error, 0 skipped" \
    'string(//testcase[error]/@name)' "αlpha.txt" 'string(//testcase[error]/error/@type)' "not started"
grep -qF "== $work/names/\\u03B1lpha.txt" "$work/out" || { fail "the row names αlpha.txt as \\u03B1lpha.txt"; show; }
suite --replay "$work/αβ" --junit "$work/r.xml"
expect "a folder named αβ is named so" 1 "suite: 1 script, 0 passed, 0 failed, 1 error, 0 skipped" \
    'string(//testcase/@classname)' "$work/αβ"
grep -qF "$work/\\u03B1\\u03B2/ok.txt: its name holds characters" "$work/err" || { fail "αβ named as given"; show; }

# Control characters in a name given: escaped in rows and messages, one row each.
suite --replay "$work/s/ok.txt" --replay "$work/e"$'\033'"[31mx.txt" --replay "$work/l"$'\n'"f.txt"
if grep -q $'\033' "$work/out" "$work/err" || ! grep -qxF "== $work/e\\033[31mx.txt" "$work/out" ||
    ! grep -qxF "== $work/l\\nf.txt" "$work/out" || ((code != 2)); then
    fail "names with ESC and LF are escaped"
    show
else
    ok "names with ESC and LF are escaped in rows and messages"
fi

ln -s loop.txt "$work/s/loop.txt"
suite --replay "$work/s/loop.txt" --replay "$work/s/ok.txt"
if ((code == 2)) && grep -qF "cannot read $work/s/loop.txt: it is a link that leads back to itself" "$work/err"; then
    ok "a link loop says so"
else
    fail "a link loop says so"
    show
fi
rm "$work/s/loop.txt"

# The report: never over a script, through links too; never silently lost.
ln -s "$work/s" "$work/linked"
ln -s "$work/s/ok.txt" "$work/ok-link.txt"
cp "$work/s/ok.txt" "$work/keep"
for report in "$work/linked/ok.txt" "$work/ok-link.txt"; do
    suite --replay "$work/s/ok.txt" --junit "$report"
    if ((code == 2)) && [[ ! -s "$work/out" ]] && grep -q "would be written over a script of the suite" "$work/err" &&
        cmp -s "$work/keep" "$work/s/ok.txt"; then
        ok "a report through a link ($report) that is a script is refused, the script kept"
    else
        fail "a report through a link ($report) that is a script"
        show
        cp "$work/keep" "$work/s/ok.txt"
    fi
done
suite --replay "$work/s/ok.txt" --junit "$work/s"
if ((code == 2)) && grep -qxF "replay: cannot write the report $work/s: it is a folder" "$work/err"; then
    ok "a report naming a folder says it is a folder"
else
    fail "a report naming a folder"
    show
fi
suite --replay "$work/s/ok.txt" --junit /dev/full
if ((code == 2)) && grep -qxF "replay: cannot write the report /dev/full: No space left on device" "$work/err"; then
    ok "a report on a full device: exit 2 with the reason"
else
    fail "a report on a full device"
    show
fi

# Pictures of the same name in two scripts: a folder for each script.
mkdir -p "$work/pics"
printf '// screenshot pic\n%s\n' 'CheckEditText("Application->MainForm[TMainForm]->NoSuchEdit[TEdit]","");' \
    >"$work/pics/a.txt"
cp "$work/pics/a.txt" "$work/pics/b.txt"
suite --replay "$work/pics" --screenshots "$work/shots"
if [[ -d "$work/shots/a" && -d "$work/shots/b" ]]; then
    ok "each script's pictures go to a folder of its own"
else
    fail "each script's pictures go to a folder of its own"
    ls -R "$work/shots"
fi

# ---- interrupts and leftovers -------------------------------------------------

# interrupt HOW: a suite of three, its first in a dialog nobody closes, stopped
# by HOW; within 2 s none of its processes and none of its files may be left,
# and the report never reads as a pass: the running one interrupted and the rest
# skipped where the suite could still say so, or else (killed where no code of it
# runs, as under Wine) all three "did not finish" in a report that says so.
interrupt() {
    local how="$1"
    # A process group of its own, with SIGINT not ignored (a background job's is).
    perl -e '$SIG{INT} = "DEFAULT"; setpgrp(0, 0); exec @ARGV' \
        "$run" "$ide" --replay "$work/s/hang.txt" --replay "$work/s/ok.txt" --replay "$work/s/ok.txt" \
        --junit "$work/r.xml" --timeout 60 --workers 1 >"$work/out" 2>"$work/err" </dev/null &
    local leader=$! child="" t0 left
    for _ in $(seq 100); do
        child="$(ide_of hang.txt)"
        [[ -n "$child" ]] && break
        sleep 0.1
    done
    sleep 0.3
    case "$how" in
        "Ctrl+C") kill -INT -- -"$leader" ;;
        "SIGTERM to the driver") kill -TERM "$leader" ;;
        "SIGTERM to the suite")
            kill -TERM "$(ps -eo pid=,args= | awk -v s="--junit $work/r.xml" 'index($0, s) && !/wine-run/ {print $1}')" ;;
    esac
    t0=$SECONDS
    for _ in $(seq 20); do
        left="$(ps -eo pid=,args= | grep -F -- "$tag" | grep -F -e demoide -e winedbg | grep -v grep)"
        [[ -z "$left" ]] && break
        sleep 0.1
    done
    wait "$leader"
    local files
    files="$(ls $(temp_dir) 2>/dev/null | grep -i '^qvr')"
    local said=""
    if [[ "$(xpath 'string(//testcase[1]/error/@type)')" == interrupted &&
        "$(xpath 'string(/testsuite/@skipped)')" == 2 ]]; then
        said=yes
    elif [[ "$(xpath 'count(//testcase/error[@type="did not finish"])')" == 3 &&
        "$(xpath 'string(//properties/property[@name="finished"]/@value)')" == false ]]; then
        said=yes
    fi
    if [[ -z "$left" && -z "$files" && -n "$said" && -n "$child" ]]; then
        ok "$how stops the suite and its IDE within 2 s, no files left, the report says so"
    else
        fail "$how: left running: '$left', files left: '$files'"
        cat "$work/r.xml" 2>/dev/null
        show
    fi
}
interrupt "Ctrl+C"
interrupt "SIGTERM to the driver"
interrupt "SIGTERM to the suite"

# ---- side by side and in shards ------------------------------------------------

# Bad values: a usage answer, exit 2, nothing run.
while IFS='|' read -r opt value want; do
    suite --replay "$work/s/ok.txt" "$opt" "$value"
    if ((code == 2)) && [[ ! -s "$work/out" ]] && grep -qF -- "$want" "$work/err"; then
        ok "$opt $value is refused"
    else
        fail "$opt $value"
        show
    fi
done <<'TABLE'
--workers|0|replay: --workers takes a whole number of scripts at a time from 1 on, not '0'
--workers|x|replay: --workers takes a whole number of scripts at a time from 1 on, not 'x'
--max-failures|0|replay: --max-failures takes a whole number from 1 on, not '0'
--shard|3/2|replay: --shard takes I/N, the I-th of N parts (1 <= I <= N), or env/N, not '3/2'
--shard|0/2|replay: --shard takes I/N, the I-th of N parts (1 <= I <= N), or env/N, not '0/2'
--shard|1/0|replay: --shard takes I/N, the I-th of N parts (1 <= I <= N), or env/N, not '1/0'
--shard|1|replay: --shard takes I/N, the I-th of N parts (1 <= I <= N), or env/N, not '1'
--merge-junit|/nowhere/r.xml|replay: cannot read the report /nowhere/r.xml: No such file or directory
--queue|/nowhere|replay: --queue takes a folder that is there, not '/nowhere'
TABLE

# same WHAT A B: two runs' rows, exit codes and reports the same but for times
# (and the folders their attachments are in, which are named after each report).
# Times differ from run to run: the cases', the suite's and each line's own.
strip() { sed -e 's/ time="[^"]*"//g' -e 's/ timestamp="[^"]*"//' -e '/^\[\[ATTACHMENT|/d' -e '/name="line-seconds-/d' \
    -e 's/^== attempt \([0-9]*\), [0-9.]* s$/== attempt \1/' "$1"; }
same() {
    local what="$1" a="$2" b="$3"
    if [[ "$(cat "$work/$a.code")" == "$(cat "$work/$b.code")" ]] && cmp -s "$work/$a.out" "$work/$b.out" &&
        diff <(strip "$work/$a.xml") <(strip "$work/$b.xml") >"$work/diff"; then
        ok "$what"
    else
        fail "$what: exit codes $(cat "$work/$a.code") and $(cat "$work/$b.code")"
        diff "$work/$a.out" "$work/$b.out"
        cat "$work/diff"
    fi
}
# keep NAME ARGS...: runs the IDE, keeping its rows, exit code and report as NAME.
keep() {
    local name="$1"
    shift
    "$run" "$ide" "$@" --junit "$work/$name.xml" >"$work/$name.out" 2>"$work/$name.err" </dev/null
    echo $? >"$work/$name.code"
}

# Every outcome: passed, failed, a script error, a time-out, skipped.
mkdir -p "$work/mixed"
cp "$ok_script" "$work/mixed/1-pass.txt"
cp "$src/examples/locked-option.txt" "$work/mixed/2-fail.txt"
printf 'ClickButton(\n' >"$work/mixed/3-bad.txt"
cp "$work/s/hang.txt" "$work/mixed/4-late.txt"
cp "$work/s/empty.txt" "$work/mixed/5-empty.txt"
cp "$ok_script" "$work/mixed/6-pass.txt"
keep serial --replay "$work/mixed" --workers 1 --timeout 3
keep sidebyside --replay "$work/mixed" --workers 4 --timeout 3
same "a suite of every outcome: the same rows, report and exit code with 1 and 4 workers" serial sidebyside
grep -qx "suite: 6 scripts, 2 passed, 1 failed, 2 errors, 1 skipped" "$work/serial.out" ||
    { fail "the mixed suite's row"; tail -n1 "$work/serial.out"; }

keep stopped --replay "$work/mixed" --workers 1 --timeout 3 --max-failures 1
if [[ "$(xpath_of "$work/stopped.xml" 'string(/testsuite/@skipped)')" == 4 ]] &&
    grep -qx "suite: 6 scripts, 1 passed, 1 failed, 0 errors, 4 skipped" "$work/stopped.out"; then
    ok "--max-failures 1: no script starts after the first failure, the rest skipped"
else
    fail "--max-failures 1"
    cat "$work/stopped.out"
fi

# Shards: disjoint, together the whole suite, merged the unsharded run's report.
mkdir -p "$work/many"
for i in $(seq -w 1 12); do
    if ((10#$i % 4 == 0)); then cp "$src/examples/locked-option.txt" "$work/many/s$i.txt"; else cp "$ok_script" "$work/many/s$i.txt"; fi
done
keep whole --replay "$work/many"
for i in 1 2 3; do
    keep "shard$i" --replay "$work/many" --shard "$i/3"
    xpath_of "$work/shard$i.xml" '//testcase/@name' | tr ' ' '\n' | sed -n 's/^name="\(.*\)"$/\1/p' >"$work/names$i"
done
if [[ -z "$(cat "$work/names1" "$work/names2" "$work/names3" | sort | uniq -d)" ]] &&
    [[ "$(cat "$work/names1" "$work/names2" "$work/names3" | sort | tr '\n' ' ')" == \
        "$(cd "$work/many" && ls | sort | tr '\n' ' ')" ]] &&
    [[ -s "$work/names1" && -s "$work/names2" && -s "$work/names3" ]]; then
    ok "three shards are disjoint and together hold every script"
else
    fail "three shards: $(cat "$work/names1" | tr '\n' ' ') | $(cat "$work/names2" | tr '\n' ' ') | $(cat "$work/names3" | tr '\n' ' ')"
fi
keep merged --replay "$work/many" --merge-junit "$work/shard1.xml" --merge-junit "$work/shard2.xml" \
    --merge-junit "$work/shard3.xml"
same "the shards' reports merged are the unsharded report, rows and exit code" whole merged

# The driver: a prefix per shard, merged; the same as the whole suite in one IDE.
"$src/scripts/suite.sh" -j 3 --template "$QUORVEL_WINE_TEMPLATE" --ide "$ide" -- --replay "$work/many" \
    --junit "$work/driver.xml" >"$work/driver.out" 2>"$work/driver.err" </dev/null
echo $? >"$work/driver.code"
same "scripts/suite.sh -j 3, a pool of prefixes and one queue: the whole suite's rows, report and exit code" whole driver
# The suite's choice and retries over the pool: --last-failed reads the merged
# report of the last run (each prefix chooses the same scripts), and a failed
# script's later attempts run in the prefix that took it; both as in one prefix.
cp "$work/whole.xml" "$work/lastone.xml"
keep lastone --replay "$work/many" --last-failed --retries 1
cp "$work/driver.xml" "$work/lastpool.xml"
"$src/scripts/suite.sh" -j 3 --template "$QUORVEL_WINE_TEMPLATE" --ide "$ide" -- --replay "$work/many" \
    --last-failed --retries 1 --junit "$work/lastpool.xml" >"$work/lastpool.out" 2>"$work/lastpool.err" </dev/null
echo $? >"$work/lastpool.code"
same "scripts/suite.sh --last-failed --retries 1: the rows, report and exit code of one prefix" lastone lastpool
if grep -q '^suite: 3 scripts' "$work/lastpool.out" && [[ "$(grep -c ', attempt 2$' "$work/lastpool.out")" == 3 ]]; then
    ok "scripts/suite.sh --last-failed ran the 3 that failed, each twice"
else
    fail "scripts/suite.sh --last-failed --retries 1: $(grep '^suite:' "$work/lastpool.out"), $(grep -c ', attempt 2$' "$work/lastpool.out") second attempts"
fi
# Every outcome over the pool, its queue ordered by the times of the report
# before (the same file, written again), two at a time in each prefix.
for round in 1 2; do
    "$src/scripts/suite.sh" -j 3 -w 2 --template "$QUORVEL_WINE_TEMPLATE" --ide "$ide" -- --replay "$work/mixed" \
        --timeout 3 --junit "$work/drivermixed.xml" >"$work/drivermixed.out" 2>"$work/drivermixed.err" </dev/null
    echo $? >"$work/drivermixed.code"
    same "scripts/suite.sh of every outcome (run $round): the rows, report and exit code of one prefix, one at a time" \
        serial drivermixed
done

# Two scripts that write the same registry value (the script window's first-run
# flag, which --expert Quorvel's window reads and sets): each sees the registry
# of its own, so side by side and one at a time give the same verdicts.
mkdir -p "$work/reg"
printf '%s\n' 'CheckActivePage("Application->ScriptForm[TScriptForm]->PageControl[TPageControl]","Application->ScriptForm[TScriptForm]->About[TTabSheet]");' \
    >"$work/reg/a.txt"
cp "$work/reg/a.txt" "$work/reg/b.txt"
keep regserial --expert Quorvel --replay "$work/reg" --workers 1
keep regside --expert Quorvel --replay "$work/reg" --workers 2
same "two scripts writing one registry value: the same verdicts side by side and one at a time" regserial regside
grep -qx "suite: 2 scripts, 2 passed, 0 failed, 0 errors, 0 skipped" "$work/regserial.out" ||
    { fail "each script starts from a registry of its own"; cat "$work/regserial.out"; }

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "every suite check as promised"
