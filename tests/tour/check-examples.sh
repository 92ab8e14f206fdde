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

# check WHAT CODE EXPECTED_OUTPUT IDE_ARGS...
check() {
    local what="$1" want_code="$2" want="$3"
    shift 3
    "$src/cmake/wine-run.sh" "$ide" "$@" >"$work/out" 2>"$work/err" </dev/null
    local code=$?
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
check "the locked check box fails, the rest runs, exit 1" 1 \
    "$expected/locked-option.expected" --replay examples/locked-option.txt
check "the export example replays, exit 0" 0 \
    "$expected/export.expected" --replay examples/export.txt
check "the export example exports as examples/export.cpp" 0 \
    examples/export.cpp --export-cpp examples/export.txt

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
