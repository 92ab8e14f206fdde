#!/bin/bash
# Sets up what is missing, builds the Win32 modules and starts the demo IDE with the
# Quorvel package under Wine's X11 driver: on your display when there is one, and
# otherwise on a private X server, to replay the tour and take its pictures.
#
#   scripts/run-ide.sh [IDE OPTIONS...]     e.g. --expert Quorvel to open its window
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
# every way out.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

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
for module in demoide.exe vcl35.bpl quorvel.bpl qvreplay.bpl; do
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

tour=examples/tour.txt
pictures=build/tour
prefix="$root/build/tour-prefix" # wine-run.sh makes it build/tour-prefix-x11

work="$(mktemp -d)"
xvfb_pid=
display=

stop_everything() {
    # The Wine server of the tour's prefix first: its desktop process is a client
    # of the X server and would report the server going away.
    if [[ -n "$display" && -d "$prefix-x11" ]]; then
        QUORVEL_WINE_DRIVER=x11 DISPLAY=":$display" \
            "$root/cmake/wine-run.sh" --prefix "$prefix" --server-stop || true
    fi
    if [[ -n "$xvfb_pid" ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap stop_everything EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# -displayfd: the server takes the first free display number itself and writes it
# to the pipe once it accepts clients, so nothing here waits on a guess.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp \
    3>"$work/displayfd" </dev/null >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 60 display <"$work/displayfd" || true
if [[ ! "$display" =~ ^[0-9]+$ ]]; then
    display=
    echo "run-ide: Xvfb did not start:" >&2
    tail -n 20 "$work/xvfb.log" >&2 || true
    exit 1
fi
echo "run-ide: Xvfb on display :$display (process $xvfb_pid), Wine prefix build/tour-prefix-x11" >&2

export QUORVEL_WINE_DRIVER=x11 DISPLAY=":$display"
"$root/cmake/wine-run.sh" --prefix "$prefix" --init
if [[ ! -f "$prefix-x11/.quorvel-tour-ready" ]]; then
    # No window manager runs on the private server: Wine draws the windows' frames
    # and captions itself, as Windows would.
    "$root/cmake/wine-run.sh" --prefix "$prefix" \
        reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null
    # Wine's own fonts (Debian's fonts-wine) where the prefix looks for fonts: the
    # caption buttons are drawn in Marlett, the dialogs in MS Sans Serif and Tahoma.
    fonts="$prefix-x11/drive_c/windows/Fonts"
    mkdir -p "$fonts"
    shopt -s nullglob
    wine_fonts=(/usr/share/wine/fonts/*.ttf)
    shopt -u nullglob
    if ((${#wine_fonts[@]} == 0)); then
        echo "run-ide: Wine's fonts are not installed (apt-get install fonts-wine):" \
             "the pictures' caption buttons show letters." >&2
    fi
    for font in "${wine_fonts[@]}"; do
        ln -sf "$font" "$fonts/"
    done
    touch "$prefix-x11/.quorvel-tour-ready"
fi

rm -rf "$pictures"
mkdir -p "$pictures/bmp"
# In the background, so that a signal reaches the traps above at once (the shell
# runs a trap only between commands, and a wait is between them); the Wine server's
# stop then ends the IDE too.
"$root/cmake/wine-run.sh" --prefix "$prefix" "$bin/demoide.exe" \
    --expert Quorvel --replay "$tour" --screenshots "$pictures/bmp" "$@" >&3 </dev/null &
ide_pid=$!
code=0
wait "$ide_pid" || code=$?

# Every picture that the tour asks for, in the order it asks.
missing=0
made=()
while read -r name; do
    if [[ -f "$pictures/bmp/$name.bmp" ]] && convert "$pictures/bmp/$name.bmp" -strip "$pictures/$name.png"; then
        made+=("$name.png")
    else
        echo "run-ide: no picture $name" >&2
        missing=1
    fi
done < <(sed -n 's|^[[:blank:]]*//[[:blank:]]*screenshot[[:blank:]]\{1,\}\([A-Za-z0-9_-]\{1,\}\).*|\1|p' "$tour")
rm -rf "$pictures/bmp"

echo "run-ide: replay exit code $code; pictures in $root/$pictures: ${made[*]:-none}" >&3
if ((code == 0 && missing)); then
    exit 1
fi
exit "$code"
