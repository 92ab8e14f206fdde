#!/bin/bash
# The tour as scripts/run-ide.sh runs it without a display: a private Xvfb, Wine's
# X11 driver, --screenshots. The rows must be the headless ones (pictures change
# nothing the replay does), and every picture the tour asks for must be there: the
# whole screen at the server's size, each window smaller and not of one colour.
#
#   check-pictures.sh DEMOIDE.EXE SOURCE_DIR WORK_DIR      exit 77: no Xvfb here
set -uo pipefail

ide="$1"
src="$2"
work="$3"
cd "$src"
tour=examples/tour.txt
width=800
height=600

for tool in Xvfb identify; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: no $tool on this machine"
        exit 77
    fi
done

rm -rf "$work"
mkdir -p "$work/bmp"
xvfb_pid=
display=
stop_everything() {
    if [[ -n "$display" ]]; then
        QUORVEL_WINE_DRIVER=x11 DISPLAY=":$display" "$src/cmake/wine-run.sh" --server-stop || true
    fi
    if [[ -n "$xvfb_pid" ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap stop_everything EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server writes its display number to the pipe once it accepts clients.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp \
    3>"$work/displayfd" </dev/null >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 60 display <"$work/displayfd" || true
if [[ ! "$display" =~ ^[0-9]+$ ]]; then
    display=
    echo "FAIL: Xvfb did not start"
    cat "$work/xvfb.log"
    exit 1
fi

# QUORVEL_WINEPREFIX comes from wine-run.sh --env; it adds -x11 for this driver.
QUORVEL_WINE_DRIVER=x11 DISPLAY=":$display" "$src/cmake/wine-run.sh" "$ide" \
    --expert Quorvel --replay "$tour" --screenshots "$work/bmp" >"$work/out" 2>"$work/err" </dev/null
code=$?
failures=0
if ((code != 0)); then
    echo "FAIL: the tour ended with exit code $code"
    failures=$((failures + 1))
fi
if ! diff -u --label "expected (tests/tour/tour.expected)" --label "with pictures" \
        tests/tour/tour.expected "$work/out"; then
    echo "FAIL: the rows differ from the headless tour's (above)"
    failures=$((failures + 1))
fi

taken=0
while read -r name path; do
    file="$work/bmp/$name.bmp"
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
    else
        echo "ok   $name: $w x $h, $colours colours${path:+ (window $path)}"
    fi
    taken=$((taken + 1))
done < <(sed -n 's|^[[:blank:]]*//[[:blank:]]*screenshot[[:blank:]]\{1,\}\(.*\)$|\1|p' "$tour")
if ((taken == 0)); then
    echo "FAIL: found no '// screenshot' line in $tour"
    failures=$((failures + 1))
fi

if ((failures)); then
    echo "---- standard error of the IDE:"
    cat "$work/err"
    exit 1
fi
echo "every picture of the tour taken"
