#!/bin/bash
# The report page of 500 scripts with 100 failures (bench_report_page) opened in
# Chromium, headless, from disk: the time from opening it to its load event and its
# layout (bench/report_open.html times it inside the browser, so
# the browser's own start is not in it), the median of RUNS, beside a page of one
# passing script opened the same way in the same run. Prints one table row.
#
#   bench/report_page.sh ROOT BENCH_REPORT_PAGE [RUNS]
set -euo pipefail
root="$1"
program="$2"
runs="${3:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$program" "$work/page" >"$work/made" || exit 1
cp "$root/bench/report_open.html" "$work/page/"
# The floor: the same page's markup for one passing script.
awk '/<section class="script/ { if (n++) next } { print }' "$work/page/index.html" |
    grep -v 'class="failed"' >"$work/page/one.html" || true
size="$(du -m "$work/page/index.html" | cut -f1)"

open_ms() {
    bash "$root/scripts/chromium-headless.sh" --allow-file-access-from-files --virtual-time-budget=30000 \
        --dump-dom "file://$work/page/report_open.html?page=$1" 2>/dev/null |
        sed -n 's/.*<pre id="ms">\([0-9]*\)<\/pre>.*/\1/p'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# How far the runs lie from their median, as BenchTable.h's Spread: the larger
# distance of the first or third quartile from it, as a fraction of it.
spread() {
    sort -n | awk '
        function at(q,   p, l, h) { p = q * (NR - 1); l = int(p); h = l + 1 < NR ? l + 1 : l
                                    return v[l + 1] + (v[h + 1] - v[l + 1]) * (p - l) }
        { v[NR] = $1 }
        END { if (NR < 2) { print 0; exit } m = at(0.5); a = m - at(0.25); b = at(0.75) - m
              print (m > 0 ? (a > b ? a : b) / m : 0) }'
}
: >"$work/big"
: >"$work/small"
for ((i = 0; i < runs; i++)); do
    open_ms index.html >>"$work/big"
    open_ms one.html >>"$work/small"
done
big="$(median <"$work/big")"
small="$(median <"$work/small")"
if [[ -z "$big" || -z "$small" ]]; then
    echo "report_page: chromium did not time the pages ($(tr '\n' ' ' <"$work/big"))" >&2
    exit 1
fi
ratio="$(awk -v a="$big" -v b="$small" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
cell="$(awk -v a="$(spread <"$work/big")" -v b="$(spread <"$work/small")" \
    'BEGIN { printf "±%.1f%% / ±%.1f%%%s", a * 100, b * 100, (a > 0.05 || b > 0.05) ? " **outside ±5%**" : "" }')"
echo "| report page of 500 scripts, 100 failing (${size} MB, their pictures in it), opened in Chromium | $big ms |" \
     "the page of one passing script: $small ms | $ratio | < 2 s | $cell |"
