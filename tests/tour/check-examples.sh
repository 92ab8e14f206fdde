#!/bin/bash
# Replays each script of examples/ with demoide.exe the way the README shows it
# (from the source folder, relative paths), headless, and compares the exit code
# and everything it prints on standard output with what the example promises.
#
#   check-examples.sh DEMOIDE.EXE SOURCE_DIR
set -uo pipefail

ide="$1"
src="$2"
cd "$src"
expected=tests/tour
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0

# The rows, with the wait an ok row tells of left out (a failed row's wait is its
# budget, the same on every machine, and stays).
drop_ok_waits() {
    sed -E 's#^([0-9]+: ok: .*) // waited [0-9]+\.[0-9]+ s for .*$#\1#'
}

# check WHAT CODE EXPECTED_OUTPUT IDE_ARGS...
check() {
    local what="$1" want_code="$2" want="$3"
    shift 3
    "$src/cmake/wine-run.sh" "$ide" "$@" >"$work/raw" 2>"$work/err" </dev/null
    local code=$?
    # How long an ok line waited for its target depends on the machine's load.
    drop_ok_waits <"$work/raw" >"$work/out"
    local ok=1
    if ((code != want_code)); then
        echo "FAIL $what: exit code $code, expected $want_code"
        ok=0
    fi
    if ! diff -u --label "expected ($want)" --label "demoide $*" "$want" "$work/out"; then
        echo "FAIL $what: standard output differs (above)"
        ok=0
    fi
    if ((ok)); then
        echo "ok   $what"
    else
        echo "---- standard error of demoide $*:"
        cat "$work/err"
        failures=$((failures + 1))
    fi
}

check "the tour drives the Options dialog and the script window, exit 0" 0 \
    "$expected/tour.expected" --expert Quorvel --replay examples/tour.txt
# The same rows from an IDE three times slower: nothing in the tool assumes a speed.
DEMOIDE_SLOW=3 check "the tour on an IDE three times slower (DEMOIDE_SLOW=3), exit 0" 0 \
    "$expected/tour.expected" --expert Quorvel --replay examples/tour.txt
check "the locked check box fails, the rest runs, exit 1" 1 \
    "$expected/locked-option.expected" --replay examples/locked-option.txt
check "the export example replays, exit 0" 0 \
    "$expected/export.expected" --replay examples/export.txt
check "the export example exports as examples/export.cpp" 0 \
    examples/export.cpp --export-cpp examples/export.txt

check "the suite folder: three scripts in fresh IDEs, one fails, exit 1" 1 \
    "$expected/suite.expected" --replay examples/suite --junit "$work/suite.xml"

# The suite's report: valid against the JUnit report's required elements, and
# saying which script failed, at which line, what was expected and what was found.
# Then a suite with a script that cannot be read: an error case, exit code 2.
report() {
    local what="$1" xml="$2"
    shift 2
    local ok=1
    if ! xmllint --noout --schema "$expected/junit.xsd" "$xml" 2>"$work/xmllint"; then
        cat "$work/xmllint"
        ok=0
    fi
    local query want got
    while (($#)); do
        query="$1" want="$2"
        shift 2
        got="$(xmllint --xpath "$query" "$xml" 2>/dev/null)"
        if [[ "$got" != "$want" ]]; then
            echo "FAIL $what: $query is '$got', expected '$want'"
            ok=0
        fi
    done
    if ((ok)); then
        echo "ok   $what"
    else
        failures=$((failures + 1))
    fi
}
failed_case='/testsuite/testcase[failure]'
report "the suite's JUnit report" "$work/suite.xml" \
    'string(/testsuite/@tests)' 3 \
    'string(/testsuite/@failures)' 1 \
    'string(/testsuite/@errors)' 0 \
    "string($failed_case/@name)" 2-locked-option.txt \
    "string($failed_case/@classname)" examples/suite \
    "string($failed_case/failure/@type)" failed \
    "starts-with($failed_case/failure/@message, 'line 7: SetCheckBox(')" true \
    "contains($failed_case/failure, '8: failed: CheckCheckBox(\"Application->ProjectOptions[TProjectOptionsForm]->RuntimePackagesCheck[TCheckBox]\",false); expected false, actual true')" true \
    'count(/testsuite/testcase[not(failure or error or skipped)])' 2

"$src/cmake/wine-run.sh" "$ide" --replay examples/suite/3-fresh-ide.txt --replay "$work/none.txt" \
    --junit "$work/errors.xml" >"$work/out" 2>"$work/err" </dev/null
code=$?
if ((code == 2)) && grep -qx "suite: 2 scripts, 1 passed, 0 failed, 1 error, 0 skipped" "$work/out"; then
    echo "ok   a script that cannot be read is an error case, exit 2"
else
    echo "FAIL a suite with a missing script: exit code $code, standard output:"
    cat "$work/out"
    failures=$((failures + 1))
fi
report "the report of a suite with a missing script" "$work/errors.xml" \
    'string(/testsuite/@errors)' 1 \
    'string(/testsuite/testcase[error]/error/@type)' "script error"

# A report named like one of the suite's scripts would write over it: refused
# before anything runs, and the script is as it was.
cp examples/suite/3-fresh-ide.txt "$work/s.txt"
"$src/cmake/wine-run.sh" "$ide" --replay "$work/s.txt" --junit "$work/s.txt" >"$work/out" 2>"$work/err" </dev/null
code=$?
if ((code == 2)) && [[ ! -s "$work/out" ]] && grep -q "would be written over a script of the suite" "$work/err" &&
    cmp -s examples/suite/3-fresh-ide.txt "$work/s.txt"; then
    echo "ok   a report over a script is refused, the script kept"
else
    echo "FAIL a report over a script: exit code $code, standard error:"
    cat "$work/err"
    failures=$((failures + 1))
fi

# Pictures belong to a replay: asked for alone, the IDE says so and does not start.
"$src/cmake/wine-run.sh" "$ide" --screenshots "$work" >"$work/out" 2>"$work/err" </dev/null
code=$?
if ((code == 2)) && [[ ! -s "$work/out" ]] && grep -qx "demoide: option --screenshots needs --replay" "$work/err"; then
    echo "ok   --screenshots without --replay is a usage error"
else
    echo "FAIL --screenshots without --replay: exit code $code, standard error:"
    cat "$work/err"
    failures=$((failures + 1))
fi

if ((failures)); then
    echo "$failures example(s) failed"
    exit 1
fi
echo "every example as promised"
