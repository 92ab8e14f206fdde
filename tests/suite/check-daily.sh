#!/bin/bash
# Suites a team runs every day, through demoide.exe as a CI runs it. A suite of
# three: flaky.txt (tags smoke, options) fails in its first IDE and passes in the
# next (flakyfixture.bpl counts its IDEs), steady.txt (smoke) passes, broken.txt
# (slow) always fails.
#   - --retries: a fresh IDE per attempt; flaky in its "==" rows, the suite row,
#     the exit code (0 but with --fail-on-flaky), the JUnit file (read by Debian's
#     python3-junitparser: a flakyFailure inside a passing testcase, rerunFailures
#     inside a failure), the page (its verdict and filters, driven in chromium);
#     every attempt's artefacts kept and attached, the first attempt's first.
#   - --repeat-each, --last-failed (from the JUnit file, or the page's folder).
#   - --tag, --exclude-tag, --grep; a selection that chooses nothing is exit 2.
#   - --shard env/N from JOB_COMPLETION_INDEX, --shard I/N --durations FILE: each
#     script in exactly one shard; the shards merged, flaky kept, the merged page
#     with the shards' pictures and trees; a merge with the shards' choice of
#     scripts; a merge keeps the worst verdict, failed over flaky over passed.
#
#   check-daily.sh DEMOIDE.EXE SOURCE_DIR FLAKYFIXTURE.BPL WORK_DIR
set -uo pipefail
ide="$1" src="$2" fixture="$3" work="$4"
bin="$(dirname "$ide")"
rm -rf "$work"
mkdir -p "$work/s" "$work/counts"
cd "$work"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# A path of this machine as the IDE's C runtime names it.
win() { echo "Z:${1//\//\\}"; }
export QUORVEL_TEST_ATTEMPTS
QUORVEL_TEST_ATTEMPTS="$(win "$work/counts")"

cat >s/flaky.txt <<'EOF'
// tags: smoke, options
// Fails in its first IDE, passes in the next.
CheckEditText("Application->FlakyForm[TForm]->AttemptEdit[TEdit]","2");
EOF
cat >s/steady.txt <<'EOF'
// tags: smoke
CheckEditText("Application->FlakyForm[TForm]->AttemptEdit[TEdit]","1");
EOF
# steady.txt passes on its first attempt only: with --repeat-each it is flaky too,
# so the repeat checks use a copy that holds whatever the count.
cat >s/broken.txt <<'EOF'
// tags: slow
ClickMenuItem("Application->MainForm[TMainForm]->ProjectOptionsItem[TMenuItem]"); *async*
CheckEditText("Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]","not the title");
ClickButton("Application->ProjectOptions[TProjectOptionsForm]->OkButton[TButton]");
EOF

# run NAME ARGS...: the IDE with the fixture, its rows in NAME.out, errors in NAME.err, code in $code.
run() {
    local name="$1"
    shift
    rm -rf "$work/counts"/*
    "$src/cmake/wine-run.sh" "$ide" --package "$bin/quorvel.bpl" --package "$bin/qvreplay.bpl" --package "$fixture" \
        "$@" >"$name.out" 2>"$name.err" </dev/null
    code=$?
}
has() { grep -qxF -- "$2" "$1.out" || fail "$1: no row '$2'"; }
hasnt() { ! grep -qF -- "$2" "$1.out" || fail "$1: a row with '$2'"; }
expect_code() { ((code == $2)) || fail "$1: exit code $code, expected $2 ($(head -3 "$1.err" | tr '\n' ' '))"; }
# The scripts a run ran, by their "==" rows of a first attempt.
ran() { sed -n 's/^== .*[\\/]\([a-z]*\.txt\)$/\1/p' "$1.out" | sort | tr '\n' ' '; }

# ---- retries: flaky as a verdict --------------------------------------------------
run retry --replay s --retries 2 --junit r.xml --report rep
expect_code retry 1
has retry "== s/flaky.txt, attempt 2"
has retry "== s/flaky.txt: flaky (attempt 1 failed, attempt 2 passed)"
has retry "== s/broken.txt: failed (attempt 1 failed, attempt 2 failed, attempt 3 failed)"
hasnt retry "steady.txt, attempt"
has retry "suite: 3 scripts, 1 passed, 1 flaky, 1 failed, 0 errors, 0 skipped"
# Every attempt's artefacts kept, the first attempt's where a single run keeps them.
for f in rep/flaky-3.png rep/flaky-3.record rep/broken-3.png rep/broken-attempt-2/broken-3.png \
    rep/broken-attempt-3/broken-3.record; do
    [[ -s "$f" ]] || fail "retry: no artefact $f"
done
grep -qF '[[ATTACHMENT|rep/broken-attempt-2/broken-3.png]]' r.xml || fail "retry: attempt 2's picture is not attached"
grep -qF '[[ATTACHMENT|rep/flaky-3.png]]' r.xml || fail "retry: the flaky attempt's picture is not attached"
xmllint --noout --schema "$src/tests/tour/junit.xsd" r.xml 2>xmllint.err || fail "retry: r.xml: $(cat xmllint.err)"

# The JUnit file as CI servers' readers take it.
if /usr/bin/python3 -c 'import junitparser' 2>/dev/null; then
    /usr/bin/python3 - r.xml >junit.txt 2>&1 <<'EOF' || fail "retry: junitparser: $(cat junit.txt)"
import sys
from junitparser import JUnitXml, TestSuite, Failure
read = JUnitXml.fromfile(sys.argv[1])
suite = read if isinstance(read, TestSuite) else next(iter(read))
cases = {c.name: c for c in suite}
flaky, broken, steady = cases["flaky.txt"], cases["broken.txt"], cases["steady.txt"]
assert not flaky.result, ("a flaky case passes for CI", flaky.result)
ff = flaky._elem.findall("flakyFailure")
assert len(ff) == 1 and 'actual "1"' in ff[0].get("message"), [e.attrib for e in ff]
assert ff[0].find("system-out") is not None and "3: failed" in ff[0].find("system-out").text
assert [type(r) for r in broken.result] == [Failure], broken.result
assert len(broken._elem.findall("rerunFailure")) == 2
assert not steady.result
props = {p.name: p.value for p in suite.properties()}
tags = sorted(v for k, v in props.items() if k.startswith("tags-"))
assert tags == ["slow", "smoke", "smoke options"], props
assert (suite.tests, suite.failures, suite.errors) == (3, 1, 0), (suite.tests, suite.failures, suite.errors)
print("ok")
EOF
else
    echo "note: no python3-junitparser here (scripts/bootstrap.sh installs it); the JUnit file is checked by xmllint only"
fi

# The page: the flaky verdict, tags, each attempt; its filters driven in chromium.
grep -qF 'data-script="s/flaky.txt" data-verdict="flaky" data-tags="smoke options"' rep/index.html ||
    fail "retry: the page has no flaky section for flaky.txt with its tags"
grep -qF '<td class="flaky">1</td>' rep/index.html || fail "retry: the page's summary counts no flaky script"
grep -q 'class="attempt failed" open><summary>attempt 1: ' rep/index.html || fail "retry: the page shows no attempts"
if command -v chromium >/dev/null; then
    cp "$src/tests/replay/report/drive-filters.html" rep/
    bash "$src/scripts/chromium-headless.sh" --allow-file-access-from-files --virtual-time-budget=10000 --dump-dom \
        "file://$work/rep/drive-filters.html?tag=slow" >drive.html 2>/dev/null
    steps="$(sed -n '/<pre id="result">/,/<\/pre>/p' drive.html | sed 's/<[^>]*>//g')"
    step() { grep "^$1 " <<<"$steps" | head -1 | cut -d' ' -f2-4; }
    [[ "$(step all)" == "3 s1,s2,s3 failed,flaky,passed" ]] || fail "page: all shown first, got '$(step all)'"
    [[ "$(step no-passed)" == "2 s1,s2 failed,flaky" ]] || fail "page: passed unticked, got '$(step no-passed)'"
    grep -q "^tag-control shown (any),options,slow,smoke " <<<"$steps" || fail "page: the tags are not offered: $steps"
    [[ "$(step tag)" == "1 s1 failed" ]] || fail "page: tag slow, got '$(step tag)'"
else
    echo "note: no chromium here; the page's filters are not driven"
fi

# --fail-on-flaky, and the flaky script alone passing without it.
run flaky --replay s --grep '^flaky' --retries 1 --junit f.xml
expect_code flaky 0
has flaky "suite: 1 script, 0 passed, 1 flaky, 0 failed, 0 errors, 0 skipped"
run strict --replay s --grep '^flaky' --retries 1 --fail-on-flaky --junit f.xml
expect_code strict 1

# ---- --repeat-each ------------------------------------------------------------------
run repeat --replay s --grep 'flaky|broken' --repeat-each 2 --workers 1 --junit rep.xml
expect_code repeat 1
has repeat "== s/flaky.txt: flaky (attempt 1 failed, attempt 2 passed)"
has repeat "== s/broken.txt: failed (attempt 1 failed, attempt 2 failed)"

# ---- --last-failed --------------------------------------------------------------------
cp r.xml last.xml
run last --replay s --last-failed --junit last.xml
expect_code last 1
[[ "$(ran last)" == "broken.txt flaky.txt " ]] || fail "last-failed ran '$(ran last)', expected broken.txt and flaky.txt"
# Without a --junit file the page's folder keeps the results.
run page1 --replay s --grep '^(broken|steady)' --report pg
[[ -s pg/results.xml ]] || fail "page1: no pg/results.xml beside the page"
run page2 --replay s --last-failed --report pg
[[ "$(ran page2)" == "broken.txt " ]] || fail "last-failed from pg/results.xml ran '$(ran page2)'"
run none --replay s --last-failed --junit new.xml
grep -qF -- "--last-failed: no last run to read" none.err || fail "none: does not say there is no last run"
[[ "$(ran none)" == "broken.txt flaky.txt steady.txt " ]] || fail "none: ran '$(ran none)', expected every script"
run green --replay s --grep steady --junit green.xml
run green2 --replay s --last-failed --junit green.xml
expect_code green2 0
grep -qF -- "nothing failed, ended in an error or was flaky in the last run" green2.err ||
    fail "green2: does not say nothing failed last time"

# ---- choosing scripts -------------------------------------------------------------------
run t1 --replay s --tag SMOKE --junit t.xml
[[ "$(ran t1)" == "flaky.txt steady.txt " ]] || fail "--tag SMOKE ran '$(ran t1)'"
run t2 --replay s --tag smoke --exclude-tag options --junit t.xml
[[ "$(ran t2)" == "steady.txt " ]] || fail "--tag smoke --exclude-tag options ran '$(ran t2)'"
run t3 --replay s --grep '^b' --junit t.xml
[[ "$(ran t3)" == "broken.txt " ]] || fail "--grep ^b ran '$(ran t3)'"
run t4 --replay s --tag nightly --junit t.xml
expect_code t4 2
grep -qF "replay: --tag nightly chooses none of the suite's 3 scripts" t4.err || fail "t4: $(cat t4.err)"
[[ ! -s t4.out ]] || fail "t4: something ran"
run t5 --replay s --grep '(' --junit t.xml
expect_code t5 2
grep -qF -- "--grep takes a regular expression, not '('" t5.err || fail "t5: $(cat t5.err)"

# ---- shards from the environment and by durations ------------------------------------------
all=""
for i in 0 1; do
    JOB_COMPLETION_INDEX=$i run env$i --replay s --shard env/2 --retries 1 --junit shard-$i.xml
    all+="$(ran env$i)"
done
[[ "$(tr ' ' '\n' <<<"$all" | grep . | sort | tr '\n' ' ')" == "broken.txt flaky.txt steady.txt " ]] ||
    fail "env shards ran '$all', expected each script once"
run noenv --replay s --shard env/2 --junit n.xml
expect_code noenv 2
grep -qF "none of QUORVEL_SHARD_INDEX, JOB_COMPLETION_INDEX, CI_NODE_INDEX is set" noenv.err || fail "noenv: $(cat noenv.err)"
JOB_COMPLETION_INDEX=2 run outside --replay s --shard env/2 --junit n.xml
expect_code outside 2
grep -qF "JOB_COMPLETION_INDEX=2 is not a shard of 2 (0 to 1)" outside.err || fail "outside: $(cat outside.err)"
all=""
for i in 1 2; do
    run dur$i --replay s --shard $i/2 --durations r.xml --junit d.xml
    all+="$(ran dur$i)"
done
[[ "$(tr ' ' '\n' <<<"$all" | grep . | sort | tr '\n' ' ')" == "broken.txt flaky.txt steady.txt " ]] ||
    fail "duration shards ran '$all', expected each script once"
run nodur --replay s --shard 1/2 --durations missing.xml --junit d.xml
expect_code nodur 2
grep -qF -- "--durations: cannot read" nodur.err || fail "nodur: $(cat nodur.err)"

# The env shards merged: the flaky script stays flaky, one case of two attempts.
run merge --replay s --merge-junit shard-0.xml --merge-junit shard-1.xml --junit merged.xml --report merged
expect_code merge 1
has merge "== s/flaky.txt: flaky (attempt 1 failed, attempt 2 passed)"
has merge "suite: 3 scripts, 1 passed, 1 flaky, 1 failed, 0 errors, 0 skipped"
grep -q '<img class="picture" src="data:image/png;base64,' merged/index.html ||
    fail "merge: the merged page has none of the shards' pictures"
grep -q '<li class="marked"' merged/index.html || fail "merge: the merged page has none of the shards' trees"

# A chosen part of the suite, in shards, merged with the same choice: only its scripts.
for i in 1 2; do run tag$i --replay s --tag smoke --shard $i/2 --junit tag-$i.xml; done
run tagmerge --replay s --tag smoke --merge-junit tag-1.xml --merge-junit tag-2.xml --junit tagm.xml
has tagmerge "suite: 2 scripts, 1 passed, 1 failed, 0 errors, 0 skipped"
! grep -q "none of the reports" tagmerge.err || fail "tagmerge: $(cat tagmerge.err)"

# A merge keeps a script's worst verdict: failed over flaky over passed. flaky.txt
# passes at once when its count is already 1.
rm -rf "$work/counts"/* && printf x >"$work/counts/flaky.txt.count"
"$src/cmake/wine-run.sh" "$ide" --package "$bin/quorvel.bpl" --package "$bin/qvreplay.bpl" --package "$fixture" \
    --replay s --grep '^flaky' --junit p.xml >p.out 2>p.err </dev/null
has p "suite: 1 script, 1 passed, 0 failed, 0 errors, 0 skipped"
run worst1 --replay s --grep '^flaky' --merge-junit p.xml --merge-junit f.xml --junit w1.xml
has worst1 "suite: 1 script, 0 passed, 1 flaky, 0 failed, 0 errors, 0 skipped"
cp tag-1.xml failed-flaky.xml
grep -q 'name="flaky.txt"' failed-flaky.xml || cp tag-2.xml failed-flaky.xml
run worst2 --replay s --grep '^flaky' --merge-junit f.xml --merge-junit p.xml --merge-junit failed-flaky.xml --junit w2.xml
grep -qxF "suite: 1 script, 0 passed, 1 failed, 0 errors, 0 skipped" worst2.out ||
    fail "worst2: failed does not win over flaky and passed: $(tail -1 worst2.out)"
grep -qF "is in 3 of the reports merged" worst2.err || fail "worst2: does not name the reports: $(cat worst2.err)"

if ((failures)); then
    for f in *.err; do
        [[ -s "$f" ]] && { echo "---- $f"; head -20 "$f"; }
    done
    echo "---- retry.out"
    cat retry.out
    exit 1
fi
echo "ok: retries and flaky (rows, JUnit, page), --fail-on-flaky, --repeat-each, --last-failed, tags and" \
    "names, shards from the environment and by durations, the merge"
