#!/bin/bash
# What the README and docs/ promise, tried with the real demoide.exe, headless, from
# the source folder as a user would:
#
#   check-docs.sh tree DEMOIDE.EXE SOURCE_DIR
#       "// tree" inside Project Options, opened asynchronously, lists every edit
#       and check box of the dialog's layout (host/ide/app/ProjectOptionsForm.dfm),
#       with what each holds at that moment.
#   check-docs.sh paths DEMOIDE.EXE SOURCE_DIR
#       docs/paths.md is what scripts/paths-page.sh makes from this IDE now.
#   check-docs.sh export DEMOIDE.EXE SOURCE_DIR BUILD_DIR
#       examples/export-package: its options-check.cpp is the export of its script;
#       the package builds, loads into the IDE and reports its failing check
#       through TakeScriptFailures(), exit code 1.
#   check-docs.sh pages DEMOIDE.EXE SOURCE_DIR BUILD_DIR
#       The examples of README.md and of every page of docs/, taken from the pages
#       themselves: each fenced block after a line "<!-- file: NAME -->" is written
#       to NAME, and each one after "<!-- run -->" is run as it stands, from a
#       folder of the page's own where cmake/ and build/win32 are the source's and
#       the build's: every "$ COMMAND" line is a command, the lines after it what
#       it prints on standard output ("$ echo $?" prints the exit code of the
#       command before it).
set -uo pipefail

what="$1" ide="$2" src="$3" build="${4:-}"
shift 3
cd "$src"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# run CODE IDE_ARGS...: demoide.exe's standard output in $work/out, its code checked.
run() {
    local want_code="$1"
    shift
    "$src/cmake/wine-run.sh" "$ide" "$@" >"$work/out" 2>"$work/err" </dev/null
    local code=$?
    if ((code != want_code)); then
        fail "demoide $*: exit code $code, expected $want_code; standard error:"
        cat "$work/err"
    fi
}

check_tree() {
    run 0 --replay tests/docs/tree-in-options.txt
    local form='Application->ProjectOptions[TProjectOptionsForm]'
    # The dialog's edits and check boxes, read from its layout, not from the IDE.
    local controls
    controls="$(sed -n 's/^ *object \([A-Za-z0-9_]*\): \(TEdit\|TCheckBox\)$/\1[\2]/p' \
        host/ide/app/ProjectOptionsForm.dfm)"
    if [[ -z "$controls" ]]; then
        fail "no edits or check boxes found in ProjectOptionsForm.dfm"
    fi
    local c
    for c in $controls; do
        # Line 4 is "// tree" with no path: the active form, the dialog.
        grep -qF -- "4: tree: $form->$c " "$work/out" || fail "'// tree' does not list $c"
        grep -qF -- "7: tree: $form->$c " "$work/out" || fail "'// tree $form' does not list $c"
    done
    local want
    for want in \
        "4: tree: $form \"Project Options\"" \
        "4: tree: $form->TitleEdit[TEdit] text \"Project1\"" \
        "4: tree: $form->OptimizeCheck[TCheckBox] \"Optimize for speed\" unchecked" \
        "7: tree: $form->OptimizeCheck[TCheckBox] \"Optimize for speed\" checked" \
        "7: tree: $form->DefinesEdit[TEdit] text \"TREE\"" \
        "8: tree: $form->OptimizeCheck[TCheckBox] \"Optimize for speed\" checked" \
        "summary: run 4, ok 4, failed 0, error 0, not run 0"; do
        grep -qxF -- "$want" "$work/out" || fail "no row: $want"
    done
    [[ "$(grep -c '^8: tree: ' "$work/out")" == 1 ]] || fail "'// tree' of a check box is its one row"
    grep -F -- "9: tree: $form->OptimiseCheck[TCheckBox] // " "$work/out" | grep -qF "nearest: OptimizeCheck[TCheckBox]" ||
        fail "a path that names nothing: one row with the nearest labels"
    if ((failures)); then
        echo "---- standard output:"
        cat "$work/out"
    else
        echo "ok   '// tree' inside Project Options lists its edits and check boxes"
    fi
}

check_paths() {
    if ! scripts/paths-page.sh "$ide" >"$work/paths.md"; then
        fail "scripts/paths-page.sh could not make the page"
        return
    fi
    if diff -u --label "docs/paths.md (committed)" --label "the page this IDE makes" docs/paths.md "$work/paths.md"; then
        echo "ok   docs/paths.md is the page the IDE makes"
    else
        fail "docs/paths.md is stale (above); make it again with: scripts/paths-page.sh --write"
    fi
}

check_export() {
    local dir=examples/export-package
    run 0 --export-cpp $dir/options-check.txt
    diff -u --label "$dir/options-check.cpp" --label "--export-cpp $dir/options-check.txt" \
        $dir/options-check.cpp "$work/out" || fail "$dir/options-check.cpp is not the script's export (above)"
    if ! cmake --build "$build" --target optionscheck >"$work/build" 2>&1; then
        cat "$work/build"
        fail "the package does not build"
        return
    fi
    local bin
    bin="$(dirname "$ide")"
    run 1 --package "$bin/quorvel.bpl" --package "$bin/qvreplay.bpl" --package "$bin/optionscheck.bpl" --options-check
    printf '%s\n' \
        'options-check: line 13: failed: SetCheckBox("Application->ProjectOptions[TProjectOptionsForm]->RuntimePackagesCheck[TCheckBox]",false): its handler put it back: still checked' \
        'options-check: CheckCheckBox("Application->ProjectOptions[TProjectOptionsForm]->RuntimePackagesCheck[TCheckBox]",false): expected false, actual true' \
        'options-check: 2 failed' >"$work/want"
    diff -u --label expected --label "demoide --options-check" "$work/want" "$work/out" ||
        fail "the package's report (above)"
    ((failures)) || echo "ok   the export example builds, loads and reports its failing check"
}

# check_page PAGE: PAGE's marked blocks, in order, in a folder of its own; the
# number of blocks in $page_blocks.
check_page() {
    local page="$1" dir="$work/${1//\//_}"
    local here="$dir/here"
    mkdir -p "$here/build"
    ln -s "$src/cmake" "$here/cmake"
    ln -s "$build" "$here/build/win32"
    # Blocks into files: file.N (a file to write, its name in name.N) and run.N;
    # a marker that no fenced block follows is named in lost.
    awk -v dir="$dir" '
        /^<!-- file: [^ ]+ -->$/ { lost_marker(); kind = "file"; name = $3; at = FNR; next }
        /^<!-- run -->$/ { lost_marker(); kind = "run"; at = FNR; next }
        /^```/ {
            if (inside) {
                inside = 0
                close(out)
                next
            }
            if (kind != "") {
                n++
                out = dir "/" kind "." n
                if (kind == "file")
                    print name > (dir "/name." n)
                printf "" > out
                inside = 1
                kind = ""
                next
            }
        }
        inside { print > out }
        kind != "" && !/^$/ { lost_marker() }
        function lost_marker() {
            if (kind != "")
                print at > (dir "/lost")
            kind = ""
        }
        END { lost_marker() }
    ' "$page"
    if [[ -s "$dir/lost" ]]; then
        fail "$page: no fenced block follows the marker on line(s) $(tr '\n' ' ' <"$dir/lost")"
    fi
    page_blocks=0
    local f n cmd
    for f in $(ls "$dir" | grep -E '^(file|run)\.[0-9]+$' | sort -t. -k2 -n); do
        n="${f#*.}"
        page_blocks=$((page_blocks + 1))
        if [[ "$f" == file.* ]]; then
            cp "$dir/$f" "$here/$(cat "$dir/name.$n")"
            continue
        fi
        # A run block: commands and what each prints.
        local last=0 line
        : >"$dir/want.$n"
        : >"$dir/got.$n"
        while IFS= read -r line; do
            if [[ "$line" == '$ '* ]]; then
                cmd="${line#\$ }"
                echo "$line" >>"$dir/want.$n"
                echo "$line" >>"$dir/got.$n"
                if [[ "$cmd" == 'echo $?' ]]; then
                    echo "$last" >>"$dir/got.$n"
                else
                    (cd "$here" && bash -c "$cmd" </dev/null 2>"$dir/err.$n") >>"$dir/got.$n"
                    last=$?
                fi
            else
                echo "$line" >>"$dir/want.$n"
            fi
        done <"$dir/$f"
        diff -u --label "$page, block $n" --label "what it prints" "$dir/want.$n" "$dir/got.$n" ||
            fail "$page's block $n does not print what the page shows (above)"
    done
}

check_pages() {
    local page said=()
    for page in README.md docs/*.md; do
        check_page "$page"
        if [[ "$page" == README.md ]] && ((page_blocks < 2)); then
            fail "README.md has no quick start to try ($page_blocks marked blocks)"
        fi
        ((page_blocks)) && said+=("$page $page_blocks")
    done
    local list
    printf -v list '%s, ' "${said[@]}"
    ((failures)) || echo "ok   the pages' marked blocks print what they show (${list%, })"
}

case "$what" in
tree) check_tree ;;
paths) check_paths ;;
export) check_export ;;
pages) check_pages ;;
*)
    echo "check-docs.sh: unknown check $what" >&2
    exit 2
    ;;
esac
exit $((failures ? 1 : 0))
