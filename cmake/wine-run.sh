#!/bin/bash
# Runs a 32-bit Windows program of the build under Wine, in a prefix of the build
# tree's own (never ~/.wine), headless on Wine's null display driver.
#
#   wine-run.sh [--prefix DIR] PROGRAM.exe [ARGS...]   run a program
#   wine-run.sh [--prefix DIR] --init                  create the prefix only
#   wine-run.sh [--prefix DIR] --server-start          keep a wineserver up for a test run
#   wine-run.sh [--prefix DIR] --server-stop           stop it again
#
# The prefix is, in this order: --prefix, $QUORVEL_WINEPREFIX, or <dir above
# the program's bin/>/wineprefix. A WINEPREFIX inherited from the caller's
# environment is ignored on purpose: it is usually the user's own.
#
# QUORVEL_WINE_DRIVER=x11 uses Wine's X11 driver instead (a real display or
# Xvfb, for pictures); it gets a prefix of its own next to the null one, so the
# two never fight over the registry value.
set -euo pipefail

# ctest (and make) hand their children open descriptors besides stdout. A
# wineserver or Wine service started from here would keep them open for its
# whole life, and ctest waits for them to close: the run hangs. So drop them all.
for fd in /proc/$$/fd/*; do
    fd="${fd##*/}"
    if [[ "$fd" =~ ^[0-9]+$ ]] && (( fd > 2 )); then
        eval "exec $fd>&-" 2>/dev/null || true
    fi
done

prefix="${QUORVEL_WINEPREFIX:-}"
if [[ "${1:-}" == --prefix ]]; then
    prefix="$2"
    shift 2
fi
action=run
case "${1:-}" in
    --init) action=init; shift ;;
    --server-start) action=server-start; shift ;;
    --server-stop) action=server-stop; shift ;;
    "") echo "usage: $0 [--prefix DIR] PROGRAM.exe [ARGS...] | --init | --server-start | --server-stop" >&2
        exit 2 ;;
esac

if [[ -z "$prefix" ]]; then
    if [[ "$action" != run ]]; then
        echo "wine-run.sh: --$action needs --prefix DIR or QUORVEL_WINEPREFIX" >&2
        exit 2
    fi
    exe_dir="$(cd "$(dirname "$1")" && pwd)"
    if [[ "$(basename "$exe_dir")" == bin ]]; then
        prefix="$(dirname "$exe_dir")/wineprefix"
    else
        prefix="$exe_dir/wineprefix"
    fi
fi

driver="${QUORVEL_WINE_DRIVER:-null}"
if [[ "$driver" != null ]]; then
    prefix="$prefix-$driver"
fi
mkdir -p "$(dirname "$prefix")"
prefix="$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")"
case "$prefix" in
    "$HOME/.wine"|"$HOME/.wine/"*) echo "wine-run.sh: refusing to use $prefix" >&2; exit 2 ;;
esac

export WINEPREFIX="$prefix"
export WINEARCH=win32
export WINEDEBUG="${QUORVEL_WINEDEBUG:--all}"
# No Mono or Gecko installer prompts: nothing of ours needs .NET or HTML.
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
if [[ "$driver" == null ]]; then
    # The null driver needs no display; an X connection would only slow start-up.
    unset DISPLAY WAYLAND_DISPLAY
fi

# The server, and the Wine services that the first program of a server starts,
# live on after the program; whatever output they inherit stays open, and ctest
# waits for it to close. So the server starts detached, and its services are
# started by a throwaway program with no output. Succeeds if it started a server,
# fails if one was running already.
start_server() {
    wineserver "$@" </dev/null >/dev/null 2>&1 || return 1
    wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
}

# Wine's own fonts (Debian's fonts-wine), linked into the prefix's C:\windows\Fonts:
# Debian's Wine looks for them there and not where the package puts them, and
# without them every face the layouts name ("MS Sans Serif", "Tahoma", "MS Shell
# Dlg") comes back as one wider substitute. The raster MS Sans Serif is in the .fon
# files. Called for every prefix this script makes, and for one made before it did.
wine_fonts_dir=/usr/share/wine/fonts
add_wine_fonts() {
    local fonts="$1/drive_c/windows/Fonts" font
    shopt -s nullglob
    local files=("$wine_fonts_dir"/*.fon "$wine_fonts_dir"/*.ttf)
    shopt -u nullglob
    if ((${#files[@]} == 0)); then
        echo "wine-run.sh: no Wine fonts in $wine_fonts_dir (apt-get install fonts-wine):" \
             "windows get a substitute face and their text does not fit" >&2
        return 0
    fi
    mkdir -p "$fonts"
    for font in "${files[@]}"; do
        ln -sf "$font" "$fonts/"
    done
    touch "$1/.quorvel-fonts"
}

ensure_prefix() {
    local ready="$prefix/.quorvel-ready"
    [[ -f "$ready" && -f "$prefix/.quorvel-fonts" ]] && return 0
    # ctest runs tests in parallel; only one of them may build the prefix.
    exec 9>"$prefix.lock"
    flock 9
    if [[ -f "$ready" && ! -f "$prefix/.quorvel-fonts" ]]; then
        add_wine_fonts "$prefix"
    elif [[ ! -f "$ready" ]]; then
        echo "wine-run.sh: creating Wine prefix $prefix (driver $driver)" >&2
        rm -rf "$prefix"
        mkdir -p "$prefix"
        local log="$prefix.log"
        if ! { wineboot --init && wineserver -w &&
               wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$driver" /f &&
               wineserver -w; } </dev/null >"$log" 2>&1 9>&-; then
            echo "wine-run.sh: creating the prefix failed, see $log" >&2
            tail -n 20 "$log" >&2 || true
            exit 1
        fi
        add_wine_fonts "$prefix"
        touch "$ready"
    fi
    flock -u 9
    exec 9>&-
}

case "$action" in
    init)
        ensure_prefix
        ;;
    server-start)
        ensure_prefix
        # Persistent for the run; the time limit is only a backstop in case the
        # stop step never runs (an interrupted ctest).
        if ! start_server -p600; then
            wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
        fi
        ;;
    server-stop)
        if [[ -d "$prefix" ]]; then
            wineserver -k </dev/null >/dev/null 2>&1 || true
        fi
        ;;
    run)
        ensure_prefix
        # Reuses the test run's persistent server when there is one.
        start_server -p5 || true
        exec wine "$@"
        ;;
esac
