#!/bin/bash
# Installs what building and testing Quorvel needs on Debian 12, and nothing when
# it is all there already (a second run only asks dpkg). Works as root, or through
# sudo without a password; otherwise prints the commands to run.
set -euo pipefail

# Debian packages, each with a file of its own that shows it is whole. A tool
# counts as there only when dpkg says its package is installed: a command of the
# same name from elsewhere on PATH (a stand-in "convert", say) does not.
# "pkg[:arch]|file"; a file with a version in its path matches any 14.x.
REQUIRED=(
    "cmake|/usr/bin/cmake"
    "ninja-build|/usr/bin/ninja"
    "g++|/usr/bin/g++"
    "clang|/usr/bin/clang++"
    "libclang-rt-14-dev|/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a"
    "googletest|/usr/src/googletest/CMakeLists.txt"
    "libgtest-dev|/usr/lib/x86_64-linux-gnu/cmake/GTest/GTestConfig.cmake"
    "libgmock-dev|/usr/include/gmock/gmock.h"
    "libbenchmark-dev|/usr/include/benchmark/benchmark.h"
    "g++-mingw-w64-i686-posix|/usr/bin/i686-w64-mingw32-g++-posix"
    "gcc-mingw-w64-i686-posix|/usr/bin/i686-w64-mingw32-gcc-posix"
    "binutils-mingw-w64-i686|/usr/bin/i686-w64-mingw32-windres"
    "mingw-w64-i686-dev|/usr/i686-w64-mingw32/include/windows.h"
    "wine|/usr/bin/wine-stable"
    "wine32:i386|/usr/lib/wine/wine"
    "wine64|/usr/lib/wine/wine64"
    # Wine's own fonts (MS Sans Serif, Tahoma, which the layouts name): only a
    # recommendation of wine's, so --no-install-recommends leaves them out.
    # cmake/wine-run.sh puts them into every prefix it makes.
    "fonts-wine|/usr/share/wine/fonts/sserife.fon"
    "xvfb|/usr/bin/Xvfb"
    "xauth|/usr/bin/xauth"
    # The pictures: convert and identify, ImageMagick's own.
    "imagemagick|/usr/bin/identify-im6.q16"
    "file|/usr/bin/file"
    "util-linux|/usr/bin/flock"
    # xmllint: the tour test validates the suite's JUnit report with it.
    "libxml2-utils|/usr/bin/xmllint"
    # zlib under the failure pictures' PNG files: the cross compiler's static one
    # for qvreplay.bpl, the machine's for the native tests.
    "libz-mingw-w64-dev|/usr/i686-w64-mingw32/lib/libz.a"
    "zlib1g-dev|/usr/include/zlib.h"
    # YAML for the test that runs docs/suites.md's CI examples (docs_ci), and the
    # JUnit reader that checks a suite's report as CI servers read it.
    "python3-yaml|/usr/lib/python3/dist-packages/yaml/__init__.py"
    "python3-junitparser|/usr/lib/python3/dist-packages/junitparser/__init__.py"
    # The browser that opens the replay report in report_browser and for the tour's picture.
    "chromium|/usr/bin/chromium"
)

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "bootstrap: this is not a Debian system (no dpkg-query); install the equivalents of:" >&2
    for entry in "${REQUIRED[@]}"; do
        echo "    ${entry%%|*}" >&2
    done
    exit 1
fi

installed() {
    # dpkg-query knows "name:arch" for foreign packages and "name" for native ones.
    local status
    status="$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)"
    [[ "$status" == "install ok installed" ]]
}

whole() {
    local file="$1"
    # The clang runtime path carries a version; any 14.x will do.
    [[ -e "$file" ]] || compgen -G "${file/14.0.6/14*}" >/dev/null
}

missing=()
need_i386=0
for entry in "${REQUIRED[@]}"; do
    pkg="${entry%%|*}"
    probe="${entry#*|}"
    if installed "$pkg" && whole "$probe"; then
        continue
    fi
    missing+=("$pkg")
    [[ "$pkg" == *:i386 ]] && need_i386=1
done

if ((${#missing[@]} == 0)); then
    echo "bootstrap: everything needed is installed."
    exit 0
fi

if ! command -v apt-get >/dev/null 2>&1; then
    echo "bootstrap: missing ${missing[*]}, and this is not a Debian system (no apt-get)." >&2
    exit 1
fi

cmds=()
if ((need_i386)) && ! dpkg --print-foreign-architectures | grep -qx i386; then
    cmds+=("dpkg --add-architecture i386")
fi
cmds+=("apt-get update")
# Recommends stay out (they pull in desktop packages); wine runs without them.
cmds+=("apt-get install -y --no-install-recommends ${missing[*]}")

if ((EUID == 0)); then
    run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    run=(sudo -n)
else
    echo "bootstrap: missing packages: ${missing[*]}" >&2
    echo "bootstrap: run these as root, then run me again:" >&2
    for c in "${cmds[@]}"; do
        echo "    $c" >&2
    done
    exit 1
fi

echo "bootstrap: installing ${missing[*]}"
for c in "${cmds[@]}"; do
    echo "+ $c"
    # shellcheck disable=SC2086
    "${run[@]}" env DEBIAN_FRONTEND=noninteractive $c
done

still=()
for entry in "${REQUIRED[@]}"; do
    pkg="${entry%%|*}"
    probe="${entry#*|}"
    { installed "$pkg" && whole "$probe"; } || still+=("$pkg")
done
if ((${#still[@]})); then
    echo "bootstrap: still missing after installing: ${still[*]}" >&2
    exit 1
fi
echo "bootstrap: done."
