#!/bin/bash
# The tour with its pictures: examples/tour.txt replayed by the demo IDE on a
# private X server (scripts/with-xvfb.sh) with --screenshots, and each picture the
# tour asks for saved as PICTURES/NAME.png. scripts/run-ide.sh (without a display)
# and the tour_pictures test both take the pictures this way.
#
#   tour-pictures.sh [--prefix DIR] DEMOIDE.EXE PICTURES [IDE OPTIONS...]
#
# Then report.png, the report of examples/suite as chromium shows it. The
# replay's rows go to standard output, the IDE's errors to standard error, and
# then one line per picture that could not be made. PICTURES is emptied first. The
# exit code is the replay's; 1 when the replay passed but a picture is missing, 77
# when there is no Xvfb or no ImageMagick (said on standard output).
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
prefix=()
if [[ "${1:-}" == --prefix ]]; then
    prefix=(--prefix "$2")
    shift 2
fi
if (($# < 2)); then
    echo "usage: $0 [--prefix DIR] DEMOIDE.EXE PICTURES [IDE OPTIONS...]" >&2
    exit 2
fi
ide="$1"
pictures="$2"
shift 2
tour="$root/examples/tour.txt"

if ! convert -version 2>/dev/null | grep -q ImageMagick; then
    echo "skipped: no ImageMagick convert on this machine (scripts/bootstrap.sh installs the imagemagick package)"
    exit 77
fi

# The names of the pictures, in the order the tour asks for them.
tour_picture_names() {
    sed -n 's|^[[:blank:]]*//[[:blank:]]*screenshot[[:blank:]]\{1,\}\([A-Za-z0-9_-]\{1,\}\).*|\1|p' "$tour"
}

rm -rf "$pictures"
mkdir -p "$pictures/bmp"
# In the background, so that a signal reaches the trap at once; with-xvfb.sh then
# stops the Wine server (which ends the IDE) and the X server. The IDE runs twenty
# times slower, so the picture of its Compiling dialog is always of the first step;
# nothing else the tour does waits for the IDE's delays.
bash "$root/scripts/with-xvfb.sh" "${prefix[@]}" "$root/cmake/wine-run.sh" "${prefix[@]}" "$ide" \
    --slow 20 --expert Quorvel --replay "$tour" --screenshots "$pictures/bmp" "$@" </dev/null &
run=$!
trap 'kill -TERM "$run" 2>/dev/null; wait "$run"; exit 143' INT TERM HUP
code=0
wait "$run" || code=$?
trap - INT TERM HUP
if ((code == 77)); then
    exit 77
fi

# Last, the report of examples/suite (--report) as a browser shows it: the summary,
# and the failing line of 2-locked-option.txt opened with its picture, tree and
# properties. Its own picture, report.png, is chromium's (scripts/chromium-headless.sh).
report_picture() {
    local run ide_file
    run="$(cd "$pictures" && pwd)/report-run"
    ide_file="$(cd "$(dirname "$ide")" && pwd)/$(basename "$ide")"
    # From the source folder, so that the page names the scripts as the README does;
    # one script at a time, so that the screen can only show that script's IDE.
    (cd "$root" && bash scripts/with-xvfb.sh "${prefix[@]}" cmake/wine-run.sh "${prefix[@]}" "$ide_file" \
        --replay examples/suite --workers 1 --report "$run" >/dev/null 2>&1 </dev/null)
    # On a display with one IDE on it, a failing line keeps the whole screen too.
    if [[ ! -s "$run/2-locked-option-7-screen.png" ]]; then
        echo "tour-pictures: the failing line of 2-locked-option.txt kept no picture of the whole screen" >&2
    fi
    [[ -s "$run/index.html" && -s "$run/2-locked-option-7-screen.png" ]] &&
        bash "$root/scripts/chromium-headless.sh" --window-size=1000,1250 --hide-scrollbars \
            --screenshot="$pictures/report.png" "file://$(cd "$run" && pwd)/index.html" >/dev/null 2>&1 &&
        [[ -s "$pictures/report.png" ]]
    local made=$?
    rm -rf "$run"
    return "$made"
}

missing=0
if ! report_picture; then
    echo "tour-pictures: no picture report (the suite's report in chromium)" >&2
    missing=1
fi
while read -r name; do
    if [[ -f "$pictures/bmp/$name.bmp" ]] &&
        convert "$pictures/bmp/$name.bmp" -strip "$pictures/$name.png"; then
        continue
    fi
    echo "tour-pictures: no picture $name" >&2
    missing=1
done < <(tour_picture_names)
rm -rf "$pictures/bmp"

if ((code == 0 && missing)); then
    exit 1
fi
exit "$code"
