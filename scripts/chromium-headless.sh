#!/bin/bash
# Debian's chromium, headless, for pages opened from disk: a profile of its own
# made for the run and removed after it, nothing fetched or updated in the
# background, and the sandbox off only for root (which it refuses to run as).
#
#   chromium-headless.sh [CHROMIUM OPTIONS...] URL    e.g. --dump-dom, --screenshot=F
#
# Exit 77 (said on standard output) when there is no chromium; otherwise its own
# code. Its messages (it looks for a D-Bus that a headless run has none of) go to
# standard error.
set -uo pipefail

browser="$(command -v chromium || true)"
if [[ -z "$browser" ]]; then
    echo "skipped: no chromium on this machine (scripts/bootstrap.sh installs the chromium package)"
    exit 77
fi
profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
sandbox=()
if (($(id -u) == 0)); then
    sandbox=(--no-sandbox)
fi
timeout 120 "$browser" --headless --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$profile" "${sandbox[@]}" "$@"
