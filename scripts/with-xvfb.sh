#!/bin/bash
# Runs one command on a private X server with Wine's X11 driver, then stops the
# Wine server of the X11 prefix and the X server, whichever way the command ends.
#
#   with-xvfb.sh [--prefix DIR] COMMAND [ARGS...]
#       e.g. with-xvfb.sh cmake/wine-run.sh bin/test_text_fit.exe
#
# DIR is the prefix as wine-run.sh takes it (default $QUORVEL_WINEPREFIX); the X11
# driver's prefix beside it, DIR-x11, is made when missing and told once that no
# window manager runs here: Wine frames and places its windows itself, as Windows
# would, instead of waiting for a manager's answer (a second each time a window is
# hidden). The server is Xvfb, 800x600x24 (or QUORVEL_XVFB_SCREEN, such as
# 1280x1024x24), without TCP; its display number is the
# first free one, or QUORVEL_XVFB_DISPLAY when set (for a machine where numbers are
# shared out), said on standard error. The command sees DISPLAY and
# QUORVEL_WINE_DRIVER=x11 and runs with this script's output and error; its exit
# code is this script's. Exit 77 (skipped) only where there is no Xvfb at all, said
# on standard output.
set -uo pipefail

prefix="${QUORVEL_WINEPREFIX:-}"
if [[ "${1:-}" == --prefix ]]; then
    prefix="$2"
    shift 2
fi
if (($# == 0)) || [[ -z "$prefix" ]]; then
    echo "usage: $0 [--prefix DIR] COMMAND [ARGS...] (DIR or QUORVEL_WINEPREFIX)" >&2
    exit 2
fi
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "skipped: no Xvfb on this machine (scripts/bootstrap.sh installs the xvfb package)"
    exit 77
fi
# QUORVEL_XVFB_WM=openbox: a window manager on the display, and Wine's windows
# managed and decorated by it, as on a desktop.
wm="${QUORVEL_XVFB_WM:-}"
if [[ -n "$wm" ]] && ! command -v "$wm" >/dev/null 2>&1; then
    echo "skipped: no $wm on this machine"
    exit 77
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
xvfb_pid=
wm_pid=
display=

stop_everything() {
    # The Wine server first: its desktop process is a client of the X server.
    if [[ -n "$display" ]]; then
        QUORVEL_WINE_DRIVER=x11 DISPLAY=":$display" "$root/cmake/wine-run.sh" --prefix "$prefix" \
            --server-stop >/dev/null 2>&1 || true
    fi
    if [[ -n "$wm_pid" ]]; then
        kill "$wm_pid" 2>/dev/null || true
        wait "$wm_pid" 2>/dev/null || true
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

# -displayfd: the server writes its display number once it accepts clients.
mkfifo "$work/displayfd"
wanted=()
if [[ -n "${QUORVEL_XVFB_DISPLAY:-}" ]]; then
    wanted=(":${QUORVEL_XVFB_DISPLAY#:}")
fi
Xvfb "${wanted[@]}" -displayfd 3 -screen 0 "${QUORVEL_XVFB_SCREEN:-800x600x24}" -nolisten tcp \
    3>"$work/displayfd" </dev/null >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 60 display <"$work/displayfd" || true
if [[ ! "$display" =~ ^[0-9]+$ ]]; then
    display=
    echo "with-xvfb: Xvfb did not start:" >&2
    tail -n 20 "$work/xvfb.log" >&2 || true
    exit 1
fi

echo "with-xvfb: Xvfb on display :$display (process $xvfb_pid)" >&2

export QUORVEL_WINE_DRIVER=x11 DISPLAY=":$display"
if [[ -n "$wm" ]]; then
    "$wm" >"$work/wm.log" 2>&1 </dev/null &
    wm_pid=$!
fi
wine_run=("$root/cmake/wine-run.sh" --prefix "$prefix")
"${wine_run[@]}" --init || exit 1
managed=N
[[ -n "$wm" ]] && managed=Y
if [[ ! -f "$prefix-x11/.quorvel-xvfb-ready-$managed" ]]; then
    for value in Managed Decorated; do
        "${wine_run[@]}" reg add 'HKCU\Software\Wine\X11 Driver' /v "$value" /d "$managed" /f >/dev/null || exit 1
    done
    rm -f "$prefix-x11"/.quorvel-xvfb-ready*
    touch "$prefix-x11/.quorvel-xvfb-ready-$managed"
fi

# In the background, so that a signal reaches the traps above at once.
"$@" &
pid=$!
code=0
wait "$pid" || code=$?
exit "$code"
