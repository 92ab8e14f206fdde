#!/bin/bash
# Builds the Win32 modules and runs the demo IDE with the Quorvel package.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/bootstrap.sh
cmake --preset win32
cmake --build --preset win32 -j"$(nproc 2>/dev/null || echo 2)"
echo "run-ide: the demo IDE arrives with a later change; the Win32 modules are built in build/win32/bin."
