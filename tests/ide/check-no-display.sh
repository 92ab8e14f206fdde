#!/bin/bash
# demoide.exe started where there is no display (Wine's X11 driver, DISPLAY unset):
# the main window cannot be made, and the IDE says so in one line on standard
# error and exits with its own code, 5, whatever it was asked to run.
#
#   check-no-display.sh DEMOIDE.EXE SOURCE_DIR
set -uo pipefail

ide="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
want="demoide: the IDE cannot start: Error creating window TMainForm (is there a display?)"

failures=0
for args in "--dump-tree" "--replay $src/examples/tour.txt" ""; do
    (unset DISPLAY WAYLAND_DISPLAY
     QUORVEL_WINE_DRIVER=x11 timeout 120 "$src/cmake/wine-run.sh" "$ide" $args >"$work/out" 2>"$work/err" </dev/null)
    code=$?
    if ((code == 5)) && [[ ! -s "$work/out" ]] && [[ "$(cat "$work/err")" == "$want" ]]; then
        echo "ok   demoide $args: exit 5 and one line"
    else
        echo "FAIL demoide $args: exit code $code (expected 5); standard output:"
        cat "$work/out"
        echo "---- standard error (expected only: $want):"
        cat "$work/err"
        failures=$((failures + 1))
    fi
done
# Nothing of this display-less run may stay for the next user of the prefix.
QUORVEL_WINE_DRIVER=x11 "$src/cmake/wine-run.sh" --prefix "${QUORVEL_WINEPREFIX:-$(dirname "$(dirname "$ide")")/wineprefix}" \
    --server-stop >/dev/null 2>&1 || true
exit $((failures ? 1 : 0))
