#!/bin/bash
# What a suite must never do, whatever it is given: write over a script or a
# file it did not write, pass what did not pass (a suite killed hard, a stale
# report, a shard that died), or keep a report cut short.
#
#   check-lies.sh DEMOIDE.EXE SOURCE_DIR     (in a prefix: QUORVEL_WINEPREFIX)
set -uo pipefail

ide="$1"
src="$2"
run="$src/cmake/wine-run.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tag="$(basename "$work")"
ide_of() { ps -eo pid=,args= | awk -v t="$tag" -v s="$1" 'index($0, t) && index($0, "--replay ") && index($0, s) && !/--junit/ && !/--merge-junit/ && !/wine-run/ {print $1}'; }

failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}
ok() { echo "ok   $*"; }
suite() {
    "$run" "$ide" "$@" >"$work/out" 2>"$work/err" </dev/null
    code=$?
}
show() {
    echo "---- exit code $code; standard output:"
    cat "$work/out"
    echo "---- standard error:"
    cat "$work/err"
}
# listing DIR: every file's name and checksum.
listing() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r md5sum); }

ok_script="$src/examples/suite/3-fresh-ide.txt"
fail_script="$src/examples/locked-option.txt"
mkdir -p "$work/t" "$work/rep" "$work/out-dir"
cp "$ok_script" "$work/t/a.txt"
cp "$fail_script" "$work/t/login.txt"
printf 'old page\n' >"$work/rep/index.html"
# A report to merge, made where it may go.
mkdir -p "$work/merge"
suite --replay "$work/t" --junit "$work/merge/ok.xml"
[[ -s "$work/merge/ok.xml" ]] || { fail "no report to merge"; show; }
before="$(listing "$work/t")"

# ---- files a run writes: never a script, another report, or where scripts are read
while IFS='|' read -r what args want; do
    eval "set -- $args"
    suite "$@"
    if ((code == 2)) && grep -qF -- "$want" "$work/err" && [[ "$(listing "$work/t")" == "$before" ]] &&
        [[ "$(cat "$work/rep/index.html")" == "old page" ]]; then
        ok "$what: refused, exit 2, nothing written"
    else
        fail "$what (wanted: $want)"
        show
        ls -l "$work/t"
    fi
done <<TABLE
--junit beside the scripts' folder puts artefacts in it|--replay "$work/t" --junit "$work/t.xml"|where the suite reads its scripts
--report into the scripts' folder|--replay "$work/t" --report "$work/t"|where the suite reads its scripts
--trace into a lone script's folder|--replay "$work/t/a.txt" --trace "failures:$work/t"|where the suite reads its scripts
a merge's report over a script|--replay "$work/t" --merge-junit "$work/merge/ok.xml" --junit "$work/t/a.txt"|would be written over a script of the suite
a refused run keeps the previous page|--replay "$work/t" --report "$work/rep" --junit "$work/no/such/dir/r.xml"|cannot write the report
the JUnit report as the page|--replay "$work/t" --report "$work/out-dir" --junit "$work/out-dir/index.html"|would be the same file
the JUnit report as a failure picture|--replay "$work/t" --report "$work/out-dir" --junit "$work/out-dir/login-9.png"|would take the name of a failure artefact
TABLE

# ---- failure records are no scripts, and never replace a file no run wrote
suite --replay "$work/t" --report "$work/frep"
first="$(ls "$work/frep")"
if ((code == 1)) && ls "$work/frep" | grep -q '\.record$' && ! ls "$work/frep" | grep -q '\.txt$'; then
    ok "failure records are NAME.record, never *.txt"
else
    fail "failure records: $(echo $first)"
fi
# A person's own files of the artefacts' names stay as they are.
for f in $(ls "$work/frep" | grep -e '\.record$' -e '\.png$'); do printf 'mine\n' >"$work/frep/$f"; done
suite --replay "$work/t" --report "$work/frep"
mine=0
for f in $(ls "$work/frep" | grep -e '\.record$' -e '\.png$'); do
    [[ "$(cat "$work/frep/$f")" == mine ]] && mine=$((mine + 1))
done
if ((code == 1 && mine > 0)) && ((mine == $(echo "$first" | grep -c -e '\.record$' -e '\.png$'))) &&
    grep -q "which this run did not write: it is left as it is" "$work/err"; then
    ok "a file of an artefact's name that no run wrote is left as it is, and the run says so"
else
    fail "files of artefacts' names: $mine kept"
    show
fi

# ---- a suite killed hard never merges to a pass
mkdir -p "$work/k"
printf '%s\n' 'ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]"); *async*' \
    >"$work/k/1-hang.txt"
cp "$ok_script" "$work/k/2-ok.txt"
cp "$ok_script" "$work/k/3-ok.txt"
"$run" "$ide" --replay "$work/k" --junit "$work/killed.xml" --timeout 60 --workers 1 >/dev/null 2>&1 </dev/null &
leader=$!
child=""
for _ in $(seq 100); do
    child="$(ide_of 1-hang.txt)"
    [[ -n "$child" ]] && break
    sleep 0.1
done
kill -KILL "$(ps -eo pid=,args= | awk -v s="--junit $work/killed.xml" 'index($0, s) && !/wine-run/ {print $1}')" 2>/dev/null
wait "$leader"
for _ in $(seq 50); do [[ -z "$(ide_of 1-hang.txt)" ]] && break; sleep 0.1; done
suite --replay "$work/k" --merge-junit "$work/killed.xml"
if [[ -n "$child" ]] && ((code == 1)) && grep -qx "suite: 3 scripts, 0 passed, 0 failed, 3 errors, 0 skipped" "$work/out" &&
    grep -q "is of a suite that did not finish" "$work/err"; then
    ok "the report of a suite killed hard merges as did not finish, never a pass"
else
    fail "a suite killed hard"
    show
    cat "$work/killed.xml"
fi

# ---- merge inputs: the worst verdict, the script's own text, no case dropped
mkdir -p "$work/m"
cp "$ok_script" "$work/m/a.txt"
suite --replay "$work/m" --junit "$work/old.xml"
cp "$fail_script" "$work/m/a.txt"
suite --replay "$work/m" --junit "$work/new.xml"
cp "$fail_script" "$work/m/b.txt"
suite --replay "$work/m" --junit "$work/both.xml"
rm "$work/m/b.txt"
while IFS='|' read -r what reports want_code want_row want_err; do
    eval "set -- $reports"
    suite --replay "$work/m" "$@"
    if ((code == want_code)) && grep -qxF "$want_row" "$work/out" && grep -qF -- "$want_err" "$work/err"; then
        ok "merge: $what"
    else
        fail "merge: $what"
        show
    fi
done <<TABLE
a stale full report before a fresh one: the worst verdict, both files named|--merge-junit "$work/old.xml" --merge-junit "$work/new.xml"|1|suite: 1 script, 0 passed, 1 failed, 0 errors, 0 skipped|$work/old.xml, $work/new.xml
the report of another text of the script|--merge-junit "$work/old.xml"|1|suite: 1 script, 0 passed, 0 failed, 1 error, 0 skipped|holds the rows of another text of
a case of a script removed since|--merge-junit "$work/both.xml"|1|suite: 2 scripts, 0 passed, 1 failed, 1 error, 0 skipped|which is no script of the suite
TABLE

# ---- reporting never changes a verdict: keeping artefacts is no part of --timeout
mkdir -p "$work/slow"
for i in $(seq 300); do
    echo 'ClickButton("Application->MainForm[TMainForm]->NoSuchButton[TButton]");'
done >"$work/slow/many-failures.txt"
# Lines meant to fail, each at once (--wait 0): only the artefacts take time here.
suite --replay "$work/slow/many-failures.txt" --timeout 60 --wait 0
plain="$(tail -n1 "$work/out")"
t0=$SECONDS
suite --replay "$work/slow/many-failures.txt" --timeout 2 --wait 0 --report "$work/slow-report"
spent=$((SECONDS - t0))
if ((code == 1)) && [[ "$(grep '^summary:' "$work/out")" == "$plain" ]] &&
    [[ "$plain" == "summary: run 300, ok 0, failed 300, error 0, not run 0" ]]; then
    ok "300 failing lines with their artefacts ($spent s) under --timeout 2: the verdict of a plain run"
else
    fail "artefacts counted against --timeout ($spent s)"
    show
fi

# ---- large rows: a megabyte's getters are bounded rows, in the report and the page
mkdir -p "$work/big"
edit='Application->ObjectInspector[TInspectorForm]->ValueEdit[TEdit]'
{
    printf 'SetEditText("%s","%s");\n' "$edit" "$(head -c 1048576 /dev/zero | tr '\0' x)"
    for i in $(seq 40); do printf 'val=GetEditText("%s");\n' "$edit"; done
} >"$work/big/getters.txt"
suite --replay "$work/big/getters.txt" --junit "$work/big.xml" --report "$work/big-report" --timeout 120
size_xml=$(stat -c %s "$work/big.xml" 2>/dev/null || echo 0)
size_page=$(stat -c %s "$work/big-report/index.html" 2>/dev/null || echo 0)
if ((code == 0)) && grep -q 'bytes in all\]' "$work/out" && ((size_xml > 0 && size_xml < 8000000)) &&
    ((size_page > 0 && size_page < 16000000)); then
    ok "40 getters of a 1 MB edit: rows cut with their length, a report of $size_xml bytes, a page of $size_page"
else
    fail "large rows: exit $code, report $size_xml bytes, page $size_page"
    tail -c 600 "$work/out"
    tail -n 5 "$work/err"
fi

# ---- a folder suite: what it leaves out it says
mkdir -p "$work/n/nested"
cp "$ok_script" "$work/n/a.txt"
cp "$fail_script" "$work/n/nested/n.txt"
for given in "$work/n" "$work/n/" "$work/n//"; do
    suite --replay "$given"
    if ((code == 0)) && grep -qx "suite: 1 script, 1 passed, 0 failed, 0 errors, 0 skipped" "$work/out" &&
        grep -qF "$work/n/nested is a subfolder of $given: its scripts are not part of the suite" "$work/err"; then
        ok "a folder given as '${given#$work/}': its subfolder is said to be left out"
    else
        fail "the folder '${given#$work/}' and its subfolder"
        show
    fi
done

# ---- ordinary input: a relative --package, a device's name
bin="$(realpath --relative-to=. "$(dirname "$ide")")"
suite --package "$bin/quorvel.bpl" --package "$bin/qvreplay.bpl" --replay "$work/t/a.txt" --replay "$work/t/a.txt"
if ((code == 0)) && grep -qx "suite: 2 scripts, 2 passed, 0 failed, 0 errors, 0 skipped" "$work/out"; then
    ok "a suite with --package relative to the working folder ($bin)"
else
    fail "a suite with a relative --package"
    show
fi
mkdir -p "$work/dev"
cp "$ok_script" "$work/dev/con.txt"
for given in "--replay $work/dev/con.txt" "--replay $work/dev/con.txt --replay $work/t/a.txt"; do
    eval "suite $given"
    if ((code == 2)) && grep -qF "cannot read $work/dev/con.txt: CON is the name of a device on Windows" "$work/err"; then
        ok "a script named con.txt is said to have a device's name ($given)"
    else
        fail "a script named con.txt ($given)"
        show
    fi
done

# A lone run's --screenshots folder is made, as a suite's is.
suite --replay "$work/t/a.txt" --screenshots "$work/new/pictures"
if ((code == 0)) && [[ -d "$work/new/pictures" ]]; then
    ok "a lone run makes its --screenshots folder"
else
    fail "a lone run's --screenshots folder"
    show
fi

# ---- scripts/suite.sh: no stale shard, the IDE's own code, what ended merged,
# and on every way out no server, prefix or folder of its pool left. Its pool is
# made beside its template: a template of this test's own, so that what is left
# is this test's.
"$run" --prefix "$work/template" --template "$QUORVEL_WINE_TEMPLATE" --init 2>/dev/null
mkdir -p "$work/many"
for i in 1 2 3 4; do cp "$ok_script" "$work/many/s$i.txt"; done
# What a run of suite.sh left: its pool's folders, and processes of its prefixes.
pool_left() {
    local p
    ls -d "$work"/suite.* 2>/dev/null
    for p in $(grep -lz "^WINEPREFIX=$work/suite\." /proc/[0-9]*/environ 2>/dev/null); do
        p="${p%/environ}"
        echo "${p#/proc/} $(tr '\0' ' ' <"$p/cmdline" 2>/dev/null)"
    done
}
driver() {
    "$src/scripts/suite.sh" -j 2 --template "$work/template" --ide "$ide" -- "$@" >"$work/out" 2>"$work/err" </dev/null
    code=$?
    local left
    left="$(pool_left)"
    [[ -z "$left" ]] || fail "suite.sh $* left: $left"
}
driver --replay "$work/many" --junit "$work/d.xml"
((code == 0)) || { fail "suite.sh of four passing scripts"; show; }
driver --package "$work/no-such.bpl" --replay "$work/many" --junit "$work/d.xml"
if ((code == 4)) && ! ls "$work"/d-shard-*.xml >/dev/null 2>&1 && ! grep -q passed "$work/out"; then
    ok "suite.sh: shards whose IDE cannot start pass its exit code 4 on; no stale shard report is merged"
else
    fail "suite.sh with a missing package"
    show
    ls "$work"
fi
for how in TERM INT; do
    rm -f "$work/d.xml"
    # A process group of its own, with SIGINT not ignored, as a terminal's Ctrl+C finds it.
    perl -e '$SIG{INT} = "DEFAULT"; setpgrp(0, 0); exec @ARGV' \
        "$src/scripts/suite.sh" -j 2 --template "$work/template" --ide "$ide" -- --replay "$work/k" --timeout 60 \
        --junit "$work/d.xml" >"$work/out" 2>"$work/err" </dev/null &
    driver_pid=$!
    for _ in $(seq 300); do
        [[ -n "$(ide_of 1-hang.txt)" ]] && break
        sleep 0.1
    done
    if [[ "$how" == INT ]]; then kill -INT -- -"$driver_pid"; else kill -TERM "$driver_pid"; fi
    wait "$driver_pid"
    code=$?
    want=$([[ "$how" == INT ]] && echo 130 || echo 143)
    left="$(pool_left)"
    if ((code == want)) && [[ -z "$left" ]] && grep -q 'did not finish\|interrupted' "$work/d.xml" &&
        ! grep -q 'errors="0"' "$work/d.xml"; then
        ok "suite.sh on SIG$how: exit $want, --junit holds the merge of what had ended, nothing of its pool left"
    else
        fail "suite.sh on SIG$how: left '$left'"
        show
        cat "$work/d.xml"
    fi
done

if ((failures)); then
    echo "$failures check(s) failed"
    exit 1
fi
