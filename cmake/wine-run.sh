#!/bin/bash
# Runs a 32-bit Windows program of the build under Wine, in a prefix of the build
# tree's own (never ~/.wine), headless on Wine's null display driver.
#
#   wine-run.sh [OPTIONS] PROGRAM.exe [ARGS...]   run a program
#   wine-run.sh [OPTIONS] --init                  make the prefix only
#   wine-run.sh [OPTIONS] --env COMMAND [ARGS...] run a command of this machine
#                                                 with the prefix made and named
#                                                 in QUORVEL_WINEPREFIX (a script
#                                                 that calls this one again)
#   wine-run.sh [OPTIONS] --server-start          keep a wineserver up for a run
#   wine-run.sh [OPTIONS] --server-stop           stop it again
#
#   --prefix DIR    the prefix; else $QUORVEL_WINEPREFIX, else <dir above the
#                   program's bin/>/wineprefix. A WINEPREFIX inherited from the
#                   caller's environment is ignored on purpose: it is usually the
#                   user's own.
#   --template DIR  (or $QUORVEL_WINE_TEMPLATE) the prefix is a copy of this one,
#                   which is made once, or copied from the machine's cache of
#                   made prefixes (make_prefix_cached); a copy takes a fraction
#                   of a second, making a prefix about 12.
#   --fresh         replace the prefix by a new copy of the template first, so
#                   that nothing a previous run left in its registry remains.
#
# Each test runs in a prefix of its own, copied from one template of the build
# tree: its own registry, its own wineserver and so its own desktop, input and
# focus, so tests run side by side.
#
# QUORVEL_WINE_DRIVER=x11 uses Wine's X11 driver instead (a real display or
# Xvfb, for pictures); prefix and template get a name of their own next to the
# null ones (DIR-x11), so the two never fight over the registry value.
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
template="${QUORVEL_WINE_TEMPLATE:-}"
fresh=0
while (($#)); do
    case "$1" in
        --prefix) prefix="$2"; shift 2 ;;
        --template) template="$2"; shift 2 ;;
        --fresh) fresh=1; shift ;;
        *) break ;;
    esac
done
action=run
case "${1:-}" in
    --init) action=init; shift ;;
    --env) action=env; shift ;;
    --server-start) action=server-start; shift ;;
    --server-stop) action=server-stop; shift ;;
    "") echo "usage: $0 [--prefix DIR] [--template DIR] [--fresh] PROGRAM.exe [ARGS...] | --init | --env COMMAND... | --server-start | --server-stop" >&2
        exit 2 ;;
esac
if [[ "$action" == env && $# -eq 0 ]]; then
    echo "wine-run.sh: --env needs a command" >&2
    exit 2
fi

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
# An absolute path with the driver's suffix; refuses the user's own prefix.
resolve_prefix() {
    local dir="$1"
    [[ "$driver" != null ]] && dir="$dir-$driver"
    mkdir -p "$(dirname "$dir")"
    dir="$(cd "$(dirname "$dir")" && pwd)/$(basename "$dir")"
    case "$dir" in
        "$HOME/.wine"|"$HOME/.wine/"*) echo "wine-run.sh: refusing to use $dir" >&2; exit 2 ;;
    esac
    printf '%s\n' "$dir"
}
prefix="$(resolve_prefix "$prefix")"
if [[ -n "$template" ]]; then
    template="$(resolve_prefix "$template")"
    [[ "$template" == "$prefix" ]] && template=
fi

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
# files. Part of every prefix make_prefix makes, so of every copy too.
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
}

# What every prefix needs besides Wine's own set-up: runs once in each prefix that
# make_prefix makes (the template, for the tests), so every copy has it too.
prefix_extras() {
    local dir="$1"
    WINEPREFIX="$dir" wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$driver" /f &&
        WINEPREFIX="$dir" wineserver -w &&
        add_wine_fonts "$dir"
}

# The one place where a prefix is made; every other prefix is a copy of one made
# here. Marked ready, with the recipe it was made by, only when all of it worked.
make_prefix() {
    local dir="$1" log="$1.log"
    echo "wine-run.sh: creating Wine prefix $dir (driver $driver)" >&2
    rm -rf "$dir"
    mkdir -p "$dir"
    if ! { WINEPREFIX="$dir" wineboot --init && WINEPREFIX="$dir" wineserver -w &&
           prefix_extras "$dir"; } </dev/null >"$log" 2>&1 9>&-; then
        echo "wine-run.sh: creating the prefix failed, see $log" >&2
        tail -n 20 "$log" >&2 || true
        exit 1
    fi
    prefix_recipe >"$dir/.quorvel-ready"
}

# Made prefixes are kept between runs on this machine, in the user's cache, one per
# key: the recipe below and the versions of the Wine and font packages, so a new
# Wine, new fonts or a changed recipe make a new one. A fresh clone then copies the
# template in a fraction of a second instead of making it; a fresh machine has no
# cache and makes it. QUORVEL_WINE_CACHE names another folder, "off" keeps none.
cache_root="${QUORVEL_WINE_CACHE:-${XDG_CACHE_HOME:-${HOME:-/nonexistent}/.cache}/quorvel/wine}"

cache_key() {
    { prefix_recipe; dpkg-query -W -f='${Package} ${Version}\n' wine wine32:i386 libwine:i386 fonts-wine 2>/dev/null; } |
        md5sum | cut -d' ' -f1
}

# Makes DIR from the cache when it holds a prefix of this key, else makes it and
# stores a copy. The key's lock is held throughout: runs side by side make it once,
# the others wait and copy it.
make_prefix_cached() {
    local dir="$1" key entry
    if [[ "$cache_root" == off ]] || ! mkdir -p "$cache_root" 2>/dev/null || [[ ! -w "$cache_root" ]]; then
        make_prefix "$dir"
        return
    fi
    key="$(cache_key)-$driver"
    entry="$cache_root/$key"
    (
        exec 8>"$entry.lock"
        flock 8
        if prefix_ready "$entry"; then
            echo "wine-run.sh: Wine prefix $dir from the cache ($entry)" >&2
            copy_prefix "$entry" "$dir" 8>&-
            return
        fi
        make_prefix "$dir" 8>&-
        # The copy is made beside the entry and renamed, so an entry is whole or absent.
        rm -rf "$entry" "$entry.new"
        if copy_prefix "$dir" "$entry.new" 8>&- && mv "$entry.new" "$entry"; then
            # Older entries of this driver belong to recipes or versions gone by.
            find "$cache_root" -maxdepth 1 -name "*-$driver" ! -name "$key" -exec rm -rf {} + 2>/dev/null || true
        else
            echo "wine-run.sh: could not keep the prefix in $cache_root" >&2
            rm -rf "$entry.new"
        fi
    )
}

# Wine's version and the two functions above: a prefix made by another Wine would
# be updated in place on its first run (a prefix made anew is cheaper and leaves
# the copies' shared files alone, see copy_prefix), and one made by an older
# recipe lacks what was added to it since.
prefix_recipe() {
    { wine --version 2>/dev/null || echo unknown; echo "$wine_fonts_dir"/*; declare -f add_wine_fonts prefix_extras make_prefix; } |
        md5sum | cut -d' ' -f1
}

prefix_ready() {
    [[ -f "$1/.quorvel-ready" ]] && [[ "$(cat "$1/.quorvel-ready")" == "$(prefix_recipe)" ]]
}

# The template's DLLs (system32, winsxs: nearly all of its 600 MB) are hard links
# in the copy, for Wine never writes them once a prefix is made; the registry and
# everything else a program may write are copies of their own.
copy_prefix() {
    local from="$1" to="$2" item
    rm -rf "$to"
    mkdir -p "$to/drive_c/windows" || return 1
    for item in "$from"/* "$from"/.[!.]*; do
        [[ -e "$item" || -L "$item" ]] || continue
        case "$(basename "$item")" in
            # The mark last: a copy cut short is no prefix. The server's own
            # bookkeeping belongs to the template's server.
            drive_c|.quorvel-ready|wineserver) ;;
            *) cp -a "$item" "$to/" || return 1 ;;
        esac
    done
    for item in "$from"/drive_c/*; do
        [[ "$(basename "$item")" == windows ]] || cp -a "$item" "$to/drive_c/" || return 1
    done
    for item in "$from"/drive_c/windows/*; do
        case "$(basename "$item")" in
            # A hard link fails across file systems (a cache elsewhere): a copy then.
            system32|winsxs)
                cp -al "$item" "$to/drive_c/windows/" 2>/dev/null ||
                    { rm -rf "$to/drive_c/windows/$(basename "$item")" && cp -a "$item" "$to/drive_c/windows/"; } ||
                    return 1 ;;
            *) cp -a "$item" "$to/drive_c/windows/" || return 1 ;;
        esac
    done
    cp -a "$from/.quorvel-ready" "$to/"
}

# Runs FUNCTION ARGS... holding the lock of DIR: ctest runs tests in parallel, and
# only one of them may make or copy a prefix.
with_lock() {
    local dir="$1"
    shift
    (
        exec 9>"$dir.lock"
        flock 9
        "$@"
    )
}

make_if_missing() {
    prefix_ready "$1" || make_prefix_cached "$1"
}

copy_if_needed() {
    local from="$1" to="$2" want_fresh="$3"
    if ((want_fresh)) || ! prefix_ready "$to"; then
        # A server of the old copy may linger a few seconds; it must not serve the new one.
        [[ -d "$to" ]] && WINEPREFIX="$to" wineserver -k </dev/null >/dev/null 2>&1 || true
        copy_prefix "$from" "$to"
    fi
}

ensure_prefix() {
    if [[ -z "$template" ]]; then
        prefix_ready "$prefix" || with_lock "$prefix" make_if_missing "$prefix" || exit 1
        return
    fi
    prefix_ready "$template" || with_lock "$template" make_if_missing "$template" || exit 1
    if ((fresh)) || ! prefix_ready "$prefix"; then
        with_lock "$prefix" copy_if_needed "$template" "$prefix" "$fresh" || exit 1
    fi
}

case "$action" in
    init)
        ensure_prefix
        ;;
    env)
        ensure_prefix
        export QUORVEL_WINEPREFIX="$prefix"
        [[ -n "$template" ]] && export QUORVEL_WINE_TEMPLATE="$template"
        exec "$@"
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
        # Wine delivers no Ctrl+C to a GUI program (demoide.exe ignores SIGINT),
        # so Ctrl+C and SIGTERM here end the program with SIGTERM: a suite's IDEs
        # go with it (their job object), and its report is already written.
        wine "$@" <&0 &
        pid=$!
        trap 'kill -TERM "$pid" 2>/dev/null; interrupted=130' INT
        trap 'kill -TERM "$pid" 2>/dev/null; interrupted=143' TERM
        interrupted=0
        code=0
        wait "$pid" || code=$?
        while ((interrupted)) && kill -0 "$pid" 2>/dev/null; do
            wait "$pid" || true
        done
        ((interrupted)) && exit "$interrupted"
        exit "$code"
        ;;
esac
