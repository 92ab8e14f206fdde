#!/bin/bash
# The tour as scripts/run-ide.sh runs it without a display (scripts/tour-pictures.sh).
# The rows must be the headless ones (pictures change nothing the replay does);
# every picture the tour asks for must be there, the whole screen at the server's
# size and each window smaller, not of one colour; and docs/tour must hold exactly
# these pictures (see match_docs), and the picture of the suite's report in a
# browser, by its size.
#
#   check-pictures.sh DEMOIDE.EXE SOURCE_DIR WORK_DIR      exit 77: no Xvfb or ImageMagick
set -uo pipefail

ide="$1"
src="$2"
work="$3"
cd "$src"
tour=examples/tour.txt
docs=docs/tour
width=800
height=600
# At most this share of a picture's pixels, in thousandths, may differ from the
# one in docs/tour by more than the fuzz below: a caret, a focus rectangle, a
# scroll position. A changed layout, caption or text differs by far more.
most_changed_permille=1
fuzz=10%

if ! identify -version 2>/dev/null | grep -q ImageMagick; then
    echo "skipped: no ImageMagick identify on this machine (scripts/bootstrap.sh installs the imagemagick package)"
    exit 77
fi

rm -rf "$work"
mkdir -p "$work"
# QUORVEL_WINEPREFIX comes from ctest; the X11 driver's prefix is beside it.
bash scripts/tour-pictures.sh "$ide" "$work/png" >"$work/out" 2>"$work/err"
code=$?
if ((code == 77)); then
    cat "$work/out"
    exit 77
fi
failures=0
if ((code != 0)); then
    echo "FAIL: the tour ended with exit code $code"
    failures=$((failures + 1))
fi
# How long an ok line waited for its target depends on the machine's load.
sed -E 's#^([0-9]+: ok: .*) // waited [0-9]+\.[0-9]+ s for .*$#\1#' "$work/out" >"$work/rows"
if ! diff -u --label "expected (tests/tour/tour.expected)" --label "with pictures" \
        tests/tour/tour.expected "$work/rows"; then
    echo "FAIL: the rows differ from the headless tour's (above)"
    failures=$((failures + 1))
fi

# docs/tour matches when it has a picture of the same name for each one the tour
# takes and no other, each of the same size, and at most most_changed_permille of
# its pixels differ beyond the fuzz (ImageMagick's compare, absolute error count).
match_docs() {
    local name="$1" file="$2" w="$3" h="$4" doc="$docs/$1.png" dw dh changed
    if [[ ! -f "$doc" ]]; then
        echo "FAIL $name: not in $docs (scripts/run-ide.sh --docs puts the tour's pictures there)"
        return 1
    fi
    read -r dw dh < <(identify -format '%w %h\n' "$doc" 2>/dev/null) || true
    if [[ "$dw x $dh" != "$w x $h" ]]; then
        echo "FAIL $name: $w x $h, but $doc is ${dw:-?} x ${dh:-?}"
        return 1
    fi
    changed="$(compare -metric AE -fuzz "$fuzz" "$file" "$doc" null: 2>&1 >/dev/null)"
    changed="${changed%% *}"
    if [[ ! "$changed" =~ ^[0-9]+$ ]] || ((changed * 1000 > w * h * most_changed_permille)); then
        echo "FAIL $name: ${changed:-?} of $((w * h)) pixels differ from $doc (at most $most_changed_permille per thousand)"
        return 1
    fi
    echo "ok   $name: matches $doc ($changed pixels differ)"
}

taken=()
while read -r name path; do
    taken+=("$name")
    file="$work/png/$name.png"
    if [[ ! -f "$file" ]]; then
        echo "FAIL $name: no picture"
        failures=$((failures + 1))
        continue
    fi
    read -r w h colours < <(identify -format '%w %h %k\n' "$file" 2>/dev/null) || true
    if [[ -z "$path" ]]; then
        [[ "$w" == "$width" && "$h" == "$height" ]]
    else
        ((w > 100 && h > 100 && w < width && h <= height))
    fi
    fits=$?
    if ((fits != 0)) || ! ((colours > 8)); then
        echo "FAIL $name: ${w:-?} x ${h:-?} with ${colours:-?} colours${path:+ (window $path)}"
        failures=$((failures + 1))
        continue
    fi
    echo "ok   $name: $w x $h, $colours colours${path:+ (window $path)}"
    match_docs "$name" "$file" "$w" "$h" || failures=$((failures + 1))
done < <(sed -n 's|^[[:blank:]]*//[[:blank:]]*screenshot[[:blank:]]\{1,\}\(.*\)$|\1|p' "$tour")
# The report of examples/suite as chromium shows it (scripts/tour-pictures.sh):
# a browser's fonts change with its updates, so it is compared with docs/tour by
# its presence and size only.
report_size="1000 1250"
taken+=(report)
read -r w h < <(identify -format '%w %h\n' "$work/png/report.png" 2>/dev/null) || true
read -r dw dh < <(identify -format '%w %h\n' "$docs/report.png" 2>/dev/null) || true
if [[ "$w $h" != "$report_size" ]]; then
    echo "FAIL report: ${w:-no picture} x ${h:-?}, expected ${report_size/ / x }"
    failures=$((failures + 1))
elif [[ "$dw $dh" != "$report_size" ]]; then
    echo "FAIL report: $docs/report.png is ${dw:-missing} x ${dh:-?} (scripts/run-ide.sh --docs puts it there)"
    failures=$((failures + 1))
else
    echo "ok   report: $w x $h, as $docs/report.png"
fi
if ((${#taken[@]} == 1)); then
    echo "FAIL: found no '// screenshot' line in $tour"
    failures=$((failures + 1))
fi
for doc in "$docs"/*; do
    [[ -e "$doc" ]] || continue
    name="$(basename "$doc" .png)"
    if [[ "$doc" != *.png ]] || [[ " ${taken[*]} " != *" $name "* ]]; then
        echo "FAIL $doc: the tour takes no such picture"
        failures=$((failures + 1))
    fi
done

if ((failures)); then
    echo "---- standard error of the tour:"
    cat "$work/err"
    echo "(after a change the tour shows on purpose: scripts/run-ide.sh --docs)"
    exit 1
fi
echo "every picture of the tour taken, and docs/tour holds them"
