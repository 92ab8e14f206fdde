#!/bin/bash
# The demo IDE's paths page, docs/paths.md, made from the IDE itself: replays
# scripts/paths-page.txt (which opens every form and dialog and asks for its tree
# with "// tree") headless, and writes each tree as a section of the page.
#
#   scripts/paths-page.sh [--write] [DEMOIDE.EXE]
#
# Prints the page; with --write puts it into docs/paths.md instead. DEMOIDE.EXE is
# build/win32/bin/demoide.exe unless given. The docs_paths test makes the page
# again and fails when docs/paths.md differs: after a change to a form, run
#   cmake --build --preset win32 --target paths_page
set -uo pipefail

src="$(cd "$(dirname "$0")/.." && pwd)"
write=0
if [[ "${1:-}" == --write ]]; then
    write=1
    shift
fi
ide="${1:-$src/build/win32/bin/demoide.exe}"
script=scripts/paths-page.txt
cd "$src"

rows="$(mktemp)"
page="$(mktemp)"
trap 'rm -f "$rows" "$page"' EXIT
# Slowed down a hundredfold, so a compile's dialog is still at its first step when
# its tree is read.
"$src/cmake/wine-run.sh" "$ide" --slow 100 --expert Quorvel --replay "$script" >"$rows" </dev/null
code=$?
if ((code != 0)) || grep -q ': tree: [^ ]* // ' "$rows"; then
    echo "paths-page.sh: the replay of $script did not go as it should (exit code $code):" >&2
    cat "$rows" >&2
    exit 1
fi

# The comment lines of each "// tree" line's paragraph (from the blank line above
# it) give its title and text, the commands among them left out; the
# rows "N: tree: PATH SHOWS" give its table.
# The table of which lines act on each kind of control, from docs/controls.md.
kinds="$(mktemp)"
trap 'rm -f "$rows" "$page" "$kinds"' EXIT
awk '/^## Which lines act on each kind of control/ { on = 1; next } on && /^## / { exit }
     on && /^\|/ { print }' docs/controls.md >"$kinds"

awk -v script="$script" -v kinds="$kinds" '
    FNR == NR {
        line[FNR] = $0
        next
    }
    function cell(s) {
        gsub(/\|/, "\\|", s)
        gsub(/`/, "'"'"'", s)
        return s
    }
    function section(n,    first, i, text, title) {
        first = n
        while (first > 1 && line[first - 1] != "")
            first--
        title = ""
        text = ""
        for (i = first; i < n; i++) {
            if (line[i] !~ /^\/\/ /)
                continue
            s = substr(line[i], 4)
            if (i == first && s ~ /^# /)
                title = substr(s, 3)
            else
                text = text (text == "" ? "" : "\n") s
        }
        printf "\n## %s\n\n%s\n\n", title, text
        printf "| path | shows |\n| --- | --- |\n"
    }
    BEGIN {
        print "# The demo IDE'"'"'s paths"
        print ""
        print "Every form of the demo IDE, dialogs included, with the path of each of its"
        print "components and what it shows in a fresh IDE: a caption, an edit'"'"'s text, a"
        print "check box'"'"'s state (texts as C++ literals). Copy a path into a script line as it"
        print "stands. This page is made from the IDE itself: `scripts/paths-page.sh --write`"
        print "replays [`scripts/paths-page.txt`](../scripts/paths-page.txt), which opens each"
        print "form and asks for its tree with a `// tree` comment, and the `docs_paths` test"
        print "makes it again and compares. Inside a dialog of your own, `// tree` gives the"
        print "same rows at that moment."
        print ""
        print "## Which lines act on each kind of control"
        print ""
        print "A path names a control of one of these classes (or of a class derived from one);"
        print "the lines in its row act on it. What each line does and what its values look"
        print "like is in [controls.md](controls.md), whose table this is."
        print ""
        while ((getline kind < kinds) > 0)
            print kind
        close(kinds)
    }
    {
        if (!match($0, /^[0-9]+: tree: /))
            next
        n = substr($0, 1, index($0, ":") - 1) + 0
        rest = substr($0, RLENGTH + 1)
        sp = index(rest, " ")
        path = sp ? substr(rest, 1, sp - 1) : rest
        shows = sp ? substr(rest, sp + 1) : ""
        if (n != last) {
            section(n)
            last = n
        }
        printf "| `%s` | %s |\n", cell(path), shows == "" ? "" : "`" cell(shows) "`"
    }
' "$script" "$rows" >"$page"

if ((write)); then
    cp "$page" docs/paths.md
    echo "paths-page.sh: docs/paths.md written ($(grep -c '^| `' docs/paths.md) paths)"
else
    cat "$page"
fi
