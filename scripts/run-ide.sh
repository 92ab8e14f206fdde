#!/bin/bash
# Sets up what is missing, builds the Win32 modules and starts the demo IDE with the
# Quorvel package on your display, under Wine's X11 driver.
#
#   scripts/run-ide.sh [IDE OPTIONS...]     e.g. --expert Quorvel to open its window
#
# The IDE runs in a Wine prefix of its own, build/run-prefix-x11, made on the first
# run and kept afterwards, so what the tool stores for you (its one registry value)
# persists from run to run as it would for a real user. It is neither ~/.wine nor
# the tests' prefix. Delete the folder to start afresh.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/bootstrap.sh

# Said before the build: the IDE it makes is of no use without a display.
if [[ -z "${DISPLAY:-}" ]]; then
    echo "run-ide: no display: DISPLAY is not set, and the IDE needs one to show its windows." >&2
    echo "run-ide: run this from a desktop session (or with ssh -X), or set DISPLAY." >&2
    exit 1
fi

cmake --preset win32
cmake --build --preset win32 -j"$(nproc 2>/dev/null || echo 2)"

bin="$root/build/win32/bin"
for module in demoide.exe vcl35.bpl quorvel.bpl; do
    if [[ ! -f "$bin/$module" ]]; then
        echo "run-ide: the build did not make $bin/$module" >&2
        exit 1
    fi
done

# Checked again after the build, which can take long enough for a session to end.
if command -v xdpyinfo >/dev/null 2>&1 && ! xdpyinfo >/dev/null 2>&1; then
    echo "run-ide: no display: cannot open display '$DISPLAY'." >&2
    exit 1
fi

echo "run-ide: starting the demo IDE on display $DISPLAY (Wine prefix build/run-prefix-x11)" >&2
# The IDE loads quorvel.bpl from beside itself; File|New... lists its expert.
QUORVEL_WINE_DRIVER=x11 exec "$root/cmake/wine-run.sh" --prefix "$root/build/run-prefix" \
    "$bin/demoide.exe" "$@"
