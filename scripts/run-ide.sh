#!/bin/bash
# Sets up what is missing, builds the Win32 modules and starts the demo IDE with the
# Quorvel package under Wine's X11 driver: on your display when there is one, and
# otherwise on a private X server, to replay the tour and take its pictures.
#
#   scripts/run-ide.sh [IDE OPTIONS...]     e.g. --expert Quorvel to open its window
#   scripts/run-ide.sh --docs [IDE OPTIONS...]
#                                           the tour, and its pictures into docs/tour
#
# With a display ($DISPLAY set, and it opens): the IDE is yours to use. It runs in
# a Wine prefix of its own, build/run-prefix-x11, made on the first run and kept
# afterwards, so what the tool stores for you (its one registry value) persists from
# run to run as it would for a real user. It is neither ~/.wine nor the tests'
# prefix. Delete the folder to start afresh.
#
# Without one (DISPLAY unset, or a display that cannot be opened): the tour. A
# private Xvfb server (a free display number, no TCP), the IDE on it with
#     --expert Quorvel --replay examples/tour.txt --screenshots ...
# and the IDE OPTIONS after those (e.g. --timeout 120); the replay's rows on standard
# output, PNG pictures of the IDE and of the script window's pages in build/tour/
# (named on standard output), and the replay's exit code as this script's own (1
# when the replay passed but a picture the tour asks for is missing). The X server
# and the Wine server of the tour's prefix, build/tour-prefix-x11, are stopped on
# every way out (scripts/tour-pictures.sh, scripts/with-xvfb.sh). With --docs, a
# tour that passed replaces the pictures of docs/tour with its own.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# --docs: the tour, whatever the display, and then docs/tour holds exactly its pictures.
docs=0
if [[ "${1:-}" == --docs ]]; then
    docs=1
    shift
    unset DISPLAY
fi

# A display that is set and opens. Without xdpyinfo a set DISPLAY is taken at its word.
have_display() {
    [[ -n "${DISPLAY:-}" ]] || return 1
    command -v xdpyinfo >/dev/null 2>&1 || return 0
    xdpyinfo >/dev/null 2>&1
}

# Descriptor 3 is the real standard output. For the tour it carries only the rows
# and the line naming the pictures; what the set-up and the build say goes to
# standard error.
exec 3>&1
if ! have_display; then
    exec 1>&2
fi

bash scripts/bootstrap.sh

# Said before the build, which takes a while.
if have_display; then
    echo "run-ide: display $DISPLAY: the IDE will open there." >&2
elif [[ -n "${DISPLAY:-}" ]]; then
    echo "run-ide: cannot open display '$DISPLAY': replaying the tour on a private X server instead." >&2
else
    echo "run-ide: no display (DISPLAY is not set): replaying the tour on a private X server instead." >&2
fi

cmake --preset win32
cmake --build --preset win32 -j"$(nproc 2>/dev/null || echo 2)"

bin="$root/build/win32/bin"
for module in demoide.exe vcl35.bpl quorvel.bpl qvreplay.bpl qvinspect.bpl; do
    if [[ ! -f "$bin/$module" ]]; then
        echo "run-ide: the build did not make $bin/$module" >&2
        exit 1
    fi
done

# Checked again after the build, which can take long enough for a session to end.
if have_display; then
    echo "run-ide: starting the demo IDE on display $DISPLAY (Wine prefix build/run-prefix-x11)" >&2
    # The IDE loads quorvel.bpl from beside itself; File|New... lists its expert.
    QUORVEL_WINE_DRIVER=x11 exec "$root/cmake/wine-run.sh" --prefix "$root/build/run-prefix" \
        "$bin/demoide.exe" "$@" 1>&3 3>&-
fi

# ---- The tour, on a private X server ----

pictures=build/tour
echo "run-ide: the tour on a private X server, Wine prefix build/tour-prefix-x11" >&2
# In the background, so that a signal reaches the traps of the scripts below at once.
bash scripts/tour-pictures.sh --prefix "$root/build/tour-prefix" "$bin/demoide.exe" "$pictures" \
    "$@" >&3 </dev/null &
tour_pid=$!
trap 'kill -TERM "$tour_pid" 2>/dev/null; wait "$tour_pid"; exit 130' INT
trap 'kill -TERM "$tour_pid" 2>/dev/null; wait "$tour_pid"; exit 143' TERM
trap 'kill -TERM "$tour_pid" 2>/dev/null; wait "$tour_pid"; exit 129' HUP
code=0
wait "$tour_pid" || code=$?
trap - INT TERM HUP

shopt -s nullglob
made=("$pictures"/*.png)
shopt -u nullglob
made=("${made[@]##*/}")
echo "run-ide: replay exit code $code; pictures in $root/$pictures: ${made[*]:-none}" >&3
if ((docs && code == 0)); then
    # docs/tour holds exactly what this tour made.
    rm -f docs/tour/*.png
    mkdir -p docs/tour
    cp "$pictures"/*.png docs/tour/
    echo "run-ide: docs/tour now holds ${made[*]}" >&3
fi
exit "$code"
