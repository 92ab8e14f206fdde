#!/bin/bash
# The report of a suite as a browser shows it: demoide.exe replays examples/suite
# and two scripts named markup.txt (markup in their texts; the second one's
# artefacts in a folder of their own) with --report and --junit, headless on the
# null display driver; Debian's chromium, headless, opens the page from disk and
# the checks read its DOM (--dump-dom): every script with its verdict, every row
# with its status as the replay printed it, each failing row's picture decoded
# (its natural width, which the page's own script writes into the element, is the
# picture's), markup from the script shown as text and never run; and the JUnit
# report names the same pictures, relative to its own folder.
#
#   check-report.sh DEMOIDE.EXE SOURCE_DIR WORK_DIR      exit 77: no chromium
set -uo pipefail

ide="$1"
src="$2"
work="$3"
cd "$src"

if ! command -v chromium >/dev/null; then
    bash scripts/chromium-headless.sh
    exit 77
fi

rm -rf "$work"
mkdir -p "$work/junit"
report="$work/report"
scripts=(examples/suite/1-saves-the-title.txt examples/suite/2-locked-option.txt
         examples/suite/3-fresh-ide.txt tests/replay/report/markup.txt tests/replay/report/again/markup.txt)
"$src/cmake/wine-run.sh" "$ide" --replay examples/suite --replay tests/replay/report/markup.txt \
    --replay tests/replay/report/again/markup.txt \
    --report "$report" --junit "$work/junit/suite.xml" >"$work/out" 2>"$work/err" </dev/null
code=$?
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
((code == 1)) || fail "the suite ended with exit code $code, expected 1"
[[ -s "$report/index.html" ]] || fail "no page $report/index.html"

# The browser, from disk (scripts/chromium-headless.sh).
chromium_run() {
    bash scripts/chromium-headless.sh "$@" 2>>"$work/browser.err"
}
chromium_run --dump-dom "file://$(cd "$report" && pwd)/index.html" >"$work/dom.html"
[[ -s "$work/dom.html" ]] || fail "chromium gave no DOM (see $work/browser.err)"
grep -q '<body[^>]* data-loaded="true"' "$work/dom.html" || fail "the page's script did not run to its end"

# One section per script, in order, each with the verdict the suite gave it.
want_verdicts="passed failed passed failed failed"
got_scripts="$(grep -o '<section class="script [a-z]*" id="s[0-9]*" data-script="[^"]*"' "$work/dom.html" |
    sed 's/.*data-script="\([^"]*\)"/\1/' | tr '\n' ' ')"
[[ "$got_scripts" == "${scripts[*]} " ]] || fail "the sections are for '$got_scripts', expected '${scripts[*]} '"
got_verdicts="$(grep -o 'data-verdict="[a-z]*"' "$work/dom.html" | sed 's/.*="\(.*\)"/\1/' | tr '\n' ' ')"
[[ "$got_verdicts" == "$want_verdicts " ]] || fail "the verdicts are '$got_verdicts', expected '$want_verdicts '"
grep -q '<td class="scripts">5</td><td class="passed">2</td><td class="failed">3</td><td class="errors">0</td><td class="skipped">0</td>' \
    "$work/dom.html" || fail "the summary does not count 5 scripts, 2 passed, 3 failed, 0 errors, 0 skipped"

# Each section's rows, "LINE STATUS", against the rows the replay printed.
n=0
for script in "${scripts[@]}"; do
    n=$((n + 1))
    printed="$(awk -v s="== $script" '$0 == s {on = 1; next} /^== / {on = 0} on' "$work/out" |
        sed -n 's/^\([0-9]\{1,\}\): \(ok\|failed\|error\): .*/\1 \2/p' | tr '\n' ' ')"
    # The page writes a section to a line, and the DOM keeps those line ends.
    shown="$(grep "<section[^>]* id=\"s$n\"" "$work/dom.html" |
        grep -o 'data-line="[0-9]*" data-status="[a-z]*"' | sed 's/data-line="\([0-9]*\)" data-status="\([a-z]*\)"/\1 \2/' |
        tr '\n' ' ')"
    [[ -n "$printed" && "$printed" == "$shown" ]] ||
        fail "$script: rows shown '$shown', printed '$printed'"
done

# Each failing row opens with its picture, decoded to the width of its file.
failing=0
while read -r id; do
    failing=$((failing + 1))
    # The row up to its first </tr>: the picture and the tree come before the
    # properties' table.
    row="$(grep -o "<tr class=\"row [a-z]*\" id=\"$id\".*" "$work/dom.html" | sed 's|</tr>.*||')"
    file="$(grep -o '<figcaption>[^<]*</figcaption>' <<<"$row" | head -1 | sed 's/<[^>]*>//g')"
    natural="$(grep -o '<img class="picture"[^>]*data-natural-width="[0-9]*"' <<<"$row" | head -1 |
        sed 's/.*data-natural-width="\([0-9]*\)"/\1/')"
    width="$(identify -format '%w' "$report/$file" 2>/dev/null)"
    if [[ -z "$file" || -z "$natural" || "$natural" == 0 || "$natural" != "$width" ]]; then
        fail "row $id: picture '${file:-none}' of width ${width:-?} shows ${natural:-no} natural width"
    fi
    grep -q '<li class="marked"' <<<"$row" || fail "row $id: no marked component in its tree"
    grep -q '<span class="frame" data-frame="[0-9]* [0-9]* [1-9][0-9]* [1-9][0-9]*"' <<<"$row" ||
        fail "row $id: the failing control is not framed in its picture"
    grep -q '<td class="own">[0-9.]* s</td>' <<<"$(grep -o "<tr class=\"row [a-z]*\" id=\"$id\".*" "$work/dom.html" |
        sed 's|<tr class="row|\n&|2' | head -1)" || fail "row $id: no time of its own"
    grep -q '<table class="properties">' <<<"$row" || fail "row $id: no properties"
    grep -q '<details open' <<<"$row" || fail "row $id: not open"
done < <(grep -o '<tr class="row \(failed\|error\)" id="[^"]*"' "$work/dom.html" | sed 's/.*id="\([^"]*\)"/\1/')
((failing == 4)) ||
    fail "$failing failing rows, expected 4 (2-locked-option.txt lines 7 and 8, the markup.txt scripts' lines 5 and 4)"
grep '<section[^>]* id="s2"' "$work/dom.html" | grep -q 'RuntimePackagesCheck\[TCheckBox\]</li>' ||
    fail "2-locked-option.txt: the check box is not in the tree"

# Markup from the script is text: the page's own script is its only one, and nothing ran.
(($(grep -o '<script' "$work/dom.html" | wc -l) == 1)) || fail "the DOM has a script element besides the page's own"
grep -q 'data-owned' <<<"$(grep -o '<body[^>]*>' "$work/dom.html")" && fail "markup from the script ran in the page"
grep -q '&lt;script&gt;document.body.setAttribute' "$work/dom.html" || fail "the edit's <script> is not shown as text"
grep -q '&lt;img src=x onerror=' "$work/dom.html" || fail "the check's <img> is not shown as text"
(($(grep -o '<img' "$work/dom.html" | wc -l) == $(grep -o '<img class="\(picture\|screen\)"' "$work/dom.html" | wc -l))) ||
    fail "an img element that is no picture of ours"

# The JUnit report attaches the same files, relative to its folder.
# The second script named markup.txt has a folder of its own.
for f in 2-locked-option-7.png 2-locked-option-8.png markup-5.png markup-2/markup-4.png; do
    grep -q "\[\[ATTACHMENT|../report/$f\]\]" "$work/junit/suite.xml" || fail "suite.xml does not attach ../report/$f"
    [[ -f "$work/junit/../report/$f" ]] || fail "no file for the attachment ../report/$f"
done

# The filters, driven in the browser as a person would (report/drive-filters.html
# clicks and types into the page in a frame): by verdict, and a search over names and
# rows, case aside; what each step shows against what the replay printed.
cp tests/replay/report/drive-filters.html "$report/"
# expected QUERY: "SHOWN IDS VERDICTS MATCHES", the sections whose name or rows hold
# QUERY, and how many rows hold it (a line's row as the page writes it, without "N: STATUS: ").
expected() {
    awk -v q="$(tr '[:upper:]' '[:lower:]' <<<"$1")" -v want="$want_verdicts" '
        BEGIN { split(want, v, " ") }
        /^== / { n++; name[n] = tolower(substr($0, 4)); next }
        /^suite: / { next }
        n { row = $0; sub(/^[0-9]+: (ok|failed|error): /, "", row)
            if (index(tolower(row), q)) { hit[n] = 1; matches++ } }
        END {
            for (i = 1; i <= n; i++)
                if (hit[i] || index(name[i], q)) { shown++; ids = ids (ids ? "," : "") "s" i; vs = vs (vs ? "," : "") v[i] }
            printf "%d %s %s %d\n", shown, ids ? ids : "-", vs ? vs : "-", matches
        }' "$work/out"
}
for query in TitleEdit again/MARKUP; do
    chromium_run --allow-file-access-from-files --virtual-time-budget=10000 --dump-dom \
        "file://$(cd "$report" && pwd)/drive-filters.html?search=$query" >"$work/drive.html"
    steps="$(sed -n '/<pre id="result">/,/<\/pre>/p' "$work/drive.html" | sed 's/<[^>]*>//g')"
    step() { grep "^$1 " <<<"$steps" | head -1 | cut -d' ' -f2-; }
    [[ "$(step all)" == '5 s1,s2,s3,s4,s5 passed,failed,passed,failed,failed 0 4 5 "5 of 5 scripts shown"' ]] ||
        fail "filters: all scripts shown first, got '$(step all)'"
    [[ "$(step no-passed)" == '3 s2,s4,s5 failed,failed,failed 0 4 3 "3 of 5 scripts shown"' ]] ||
        fail "filters: passed unticked, got '$(step no-passed)'"
    [[ "$(step no-passed-no-failed)" == '0 - - 0 0 0 "0 of 5 scripts shown"' ]] ||
        fail "filters: passed and failed unticked, got '$(step no-passed-no-failed)'"
    want="$(expected "$query")"
    got="$(step search | cut -d' ' -f1-4)"
    [[ "$got" == "$want" && "$want" != 0* ]] || fail "search '$query': shown '$got', expected '$want'"
    [[ "$(step search-cleared)" == "$(step all)" ]] || fail "search '$query' cleared: got '$(step search-cleared)'"
done
[[ "$(step search-no-failed | cut -d' ' -f1-3)" == "1 s5 failed" || "$(step search-no-failed | cut -d' ' -f1)" == 0 ]] ||
    fail "search with failed unticked: got '$(step search-no-failed)'"

if ((failures)); then
    echo "---- standard output:"
    cat "$work/out"
    echo "---- standard error:"
    cat "$work/err"
    exit 1
fi
echo "ok: 5 scripts, their rows and 4 failing pictures shown by chromium; markup shown as text; JUnit attachments;"\
    "the filters by verdict and the search driven in chromium"
