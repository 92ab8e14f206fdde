#!/bin/bash
# The pages checked against the tree, in the source folder, with no build:
#
#   check-tree.sh imports SOURCE_DIR
#       Every #include "..." of the tool's own code keeps to the table "What each
#       folder may import": a folder includes its own files and what its row names,
#       and never what its "never" column names, not even through other headers.
#       The arrows listed under the table as breaking the rules today are let
#       through, and each must still be there.
#   check-tree.sh rooms SOURCE_DIR
#       The table "The rooms" names every unit of every folder of the tool's own
#       code, and nothing else; every top-level folder has a row; the two tables
#       name the same folders; every file or folder the page names in backticks
#       exists.
#   check-tree.sh links SOURCE_DIR
#       Every link of README.md and docs/*.md to a file of the tree leads to one,
#       and to a heading of that page where it names one.
#   check-tree.sh sizes SOURCE_DIR
#       No file of the tool's own code outside host/ (the class library and the
#       demo IDE stand in for what exists elsewhere) is over 600 lines: a file that
#       grows past that holds two ideas, and is split by them.
#
# Each refusal names the file, the include (or the unit) and the rule it breaks.
set -uo pipefail

what="$1" src="$2"
cd "$src" || exit 2
page=docs/architecture.md
[[ -f "$page" ]] || {
    echo "FAIL no $page"
    exit 1
}

# Folders of the tool's own code: not tests, benchmarks, fuzz targets, tools or examples.
own_files() {
    find . \( -path ./build -o -path './.*' -o -path ./tests -o -path ./bench -o -path ./fuzz \
        -o -path ./tools -o -path ./examples \) -prune -o -type f \
        \( -name '*.h' -o -name '*.cpp' -o -name '*.dfm' -o -name '*.rc' \) -print |
        sed 's|^\./||' | sort
}

# table SECTION: the rows of the tables under "## SECTION" whose first cell is in
# backticks, cells joined by tabs ("\|" inside a cell is a "|").
table() {
    awk -v sec="$1" '
        /^## / { on = ($0 == "## " sec); next }
        on && /^\| `/ {
            line = $0
            gsub(/\\\|/, "\001", line)
            n = split(line, c, "|")
            out = ""
            for (i = 2; i < n; i++) {
                x = c[i]
                gsub(/^ +| +$/, "", x)
                gsub("\001", "|", x)
                out = out (i > 2 ? "\t" : "") x
            }
            print out
        }' "$page"
}

# ticks: the texts in backticks of standard input, one a line.
ticks() {
    awk '{ s = $0; while (match(s, /`[^`]*`/)) { print substr(s, RSTART + 1, RLENGTH - 2); s = substr(s, RSTART + RLENGTH) } }'
}

check_imports() {
    local rules
    rules="$(table "What each folder may import")"
    if [[ -z "$rules" ]]; then
        echo "FAIL $page has no table under \"## What each folder may import\""
        return 1
    fi
    {
        own_files | grep -E '\.(h|cpp)$' | sed 's/^/F\t/'
        # R folder may never: the tokens in backticks, blank-separated.
        while IFS=$'\t' read -r folder may never _; do
            printf 'R\t%s\t%s\t%s\n' "$(ticks <<<"$folder")" "$(ticks <<<"$may" | tr '\n' ' ')" \
                "$(ticks <<<"$never" | tr '\n' ' ')"
        done <<<"$rules"
        # X file header: the arrows let through today.
        awk '/^## / { on = ($0 == "## What each folder may import"); next }
             on && match($0, /^- `[^`]+` includes `[^`]+`/) {
                 s = substr($0, 4, RLENGTH - 4); sub(/` includes `/, "\t", s); print "X\t" s }' "$page"
        own_files | grep -E '\.(h|cpp)$' | while IFS= read -r f; do
            grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f" |
                sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1\t\2/' | sed "s|^|I\t$f\t|"
        done
    } | awk -F'\t' -v page="$page" '
        function dir(p) { return (p ~ /\//) ? substr(p, 1, match(p, /\/[^\/]*$/)) : "" }
        function base(p) { sub(/.*\//, "", p); return p }
        function matches(tok, t,   d, p) {
            d = dir(t)
            if (tok ~ /\/\*\*$/) { p = substr(tok, 1, length(tok) - 2); return index(d, p) == 1 }
            if (tok ~ /\/$/) return d == tok
            return t == tok
        }
        function any(list, t,   n, a, i) {
            n = split(list, a, " ")
            for (i = 1; i <= n; i++) if (matches(a[i], t)) return 1
            return 0
        }
        function first(list, t,   n, a, i) {
            n = split(list, a, " ")
            for (i = 1; i <= n; i++) if (matches(a[i], t)) return a[i]
            return ""
        }
        function shown(list,   s) { s = list; sub(/ +$/, "", s); gsub(/ /, ", ", s); return s == "" ? "nothing" : s }
        function fail(msg) { print "FAIL " msg; bad++ }
        $1 == "F" { own[$2] = 1; n = ++named[base($2)]; byname[base($2), n] = $2; next }
        $1 == "R" { rule[$2] = 1; may[$2] = $3; never[$2] = $4; next }
        $1 == "X" { let[$2 SUBSEP $3] = 1; next }
        $1 == "I" { ni++; isrc[ni] = $2; iline[ni] = $3; iname[ni] = $4; next }
        END {
            # Each include to the file it names: beside the includer, by its path
            # from the top, or by its name alone (the include folders are flat).
            for (i = 1; i <= ni; i++) {
                s = isrc[i]; h = iname[i]; t = ""
                if ((dir(s) h) in own) t = dir(s) h
                else if (h in own) t = h
                else if (named[base(h)] == 1) t = byname[base(h), 1]
                else if (named[base(h)] > 1) {
                    fail(s ":" iline[i] ": #include \"" h "\" could be " byname[base(h), 1] " or " byname[base(h), 2] ": give each header a name of its own")
                    continue
                } else {
                    fail(s ":" iline[i] ": #include \"" h "\" names no file of the tree")
                    continue
                }
                k = ++nout[s]; out[s, k] = t
                from = dir(s)
                if (!(from in rule)) {
                    if (!(from in norule)) fail(s ": its folder " from " has no row in the table \"What each folder may import\" of " page)
                    norule[from] = 1
                    continue
                }
                if (dir(t) == from) continue
                if ((s SUBSEP h) in let) { used[s SUBSEP h] = 1; excused[s SUBSEP t] = 1; continue }
                if (!any(may[from], t)) {
                    fail(s ":" iline[i] ": #include \"" h "\" (" t "): " from " may include only " shown(may[from]) " (" page ", \"What each folder may import\")")
                    refused[s SUBSEP t] = 1
                } else if (any(never[from], t)) {
                    fail(s ":" iline[i] ": #include \"" h "\" (" t "): " from " never includes " first(never[from], t) " (" page ", \"What each folder may import\")")
                    refused[s SUBSEP t] = 1
                }
            }
            # "Never" through other headers: what each file reaches, breadth first,
            # the shortest way to each forbidden folder named once, and nothing
            # more said of an include already refused above.
            for (s in own) {
                from = dir(s)
                if (!(from in rule) || never[from] == "") continue
                split("", seen); split("", via); split("", said); head = 1; tail = 0
                seen[s] = 1; q[++tail] = s
                while (head <= tail) {
                    u = q[head++]
                    for (k = 1; k <= nout[u]; k++) {
                        t = out[u, k]
                        if (t in seen) continue
                        seen[t] = 1; via[t] = u; q[++tail] = t
                        if (u == s || dir(t) == from || (s SUBSEP t) in excused || !any(never[from], t)) continue
                        chain = t
                        for (p = u; via[p] != s; p = via[p]) chain = p " -> " chain
                        chain = p " -> " chain
                        tok = first(never[from], t)
                        if ((s SUBSEP p) in refused || tok in said) continue
                        said[tok] = 1
                        fail(s ": reaches " t " through " chain ": " from " never includes " tok ", not even through another header (" page ", \"What each folder may import\")")
                    }
                }
            }
            for (x in let)
                if (!(x in used)) {
                    split(x, a, SUBSEP)
                    fail(page " lets `" a[1] "` include `" a[2] "` against the rules, but it no longer does, or the rules allow it: take it off the list")
                }
            if (bad) exit 1
            print "ok   every #include of the tool keeps to the import rules of " page " (" ni " includes)"
        }'
}

check_rooms() {
    local failures=0 rows folder units
    fail() {
        echo "FAIL $*"
        failures=$((failures + 1))
    }
    rows="$(table "The rooms")"
    [[ -n "$rows" ]] || fail "$page has no table under \"## The rooms\""
    local listed=() with_units=()
    while IFS=$'\t' read -r folder units _; do
        folder="$(ticks <<<"$folder")"
        listed+=("$folder")
        if [[ ! -d "$folder" ]]; then
            fail "$page's rooms name $folder, which is not a folder of the tree"
            continue
        fi
        [[ "$units" == "—" ]] && continue
        with_units+=("$folder")
        local have want
        have="$(find "$folder" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.dfm' -o -name '*.rc' \) |
            sed 's|.*/||; s|\.[^.]*$||' | sort -u)"
        want="$(ticks <<<"$units" | sort -u)"
        local u
        for u in $(comm -23 <(echo "$have") <(echo "$want")); do
            fail "$folder$u is a unit of the tree that $page's row for $folder does not name"
        done
        for u in $(comm -13 <(echo "$have") <(echo "$want")); do
            fail "$page's row for $folder names $u, but $folder holds no $u.h, .cpp, .dfm or .rc"
        done
    done <<<"$rows"
    local d
    for d in $(own_files | sed 's|/[^/]*$|/|' | sort -u); do
        printf '%s\n' "${with_units[@]}" | grep -qxF "$d" || fail "$d holds units of the tool, but $page's rooms have no row with its units"
    done
    for d in $(find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' ! -name build | sed 's|^\./||; s|$|/|' | sort); do
        printf '%s\n' "${listed[@]}" | grep -q "^$d" || fail "the top-level folder $d has no row in $page's rooms"
    done
    local imports
    imports="$(table "What each folder may import" | cut -f1 | ticks | sort)"
    for d in $(comm -3 <(printf '%s\n' "${with_units[@]}" | sort) <(echo "$imports") | tr -d '\t'); do
        fail "$d is in one of $page's tables (rooms, imports) but not in the other"
    done
    # Every file or folder named in backticks is in the tree (a bare file name
    # anywhere in it); build products and globs are not files to look for.
    local t
    while IFS= read -r t; do
        t="${t%/\*\*}"
        [[ "$t" =~ ^[A-Za-z0-9_][A-Za-z0-9_./-]*$ ]] || continue
        [[ "$t" == build/* || "$t" == bin/* ]] && continue
        if [[ "$t" == */* ]]; then
            [[ -e "$t" ]] || fail "$page names \`$t\`, which is not in the tree"
        elif [[ "$t" =~ \.(h|cpp|dfm|rc|md|sh|txt|cmake)$ ]]; then
            [[ -n "$(find . -path ./build -prune -o -name "$t" -print -quit)" ]] ||
                fail "$page names \`$t\`, which is no file of the tree"
        fi
    done < <(ticks <"$page" | sort -u)
    ((failures)) && return 1
    echo "ok   $page's rooms name every unit of the tree (${#with_units[@]} folders), and what it names is there"
}

# The links of README.md and docs/*.md outside code, to files and their headings
# (named as the pages' host makes anchors of headings: lower case, blanks to "-",
# other punctuation dropped).
check_links() {
    local pages=(README.md docs/*.md) found
    found="$(mktemp)"
    {
        local p
        for p in "${pages[@]}"; do
            awk -v page="$p" '
                /^```/ { code = !code; next }
                code { next }
                /^#+ / {
                    h = $0; sub(/^#+ /, "", h); h = tolower(h)
                    gsub(/[^a-z0-9 _-]/, "", h); gsub(/ /, "-", h)
                    print "H\t" page "\t" h
                }
                {
                    s = $0
                    gsub(/`[^`]*`/, "", s)
                    while (match(s, /\]\([^) ]+\)/)) {
                        print "L\t" page "\t" FNR "\t" substr(s, RSTART + 2, RLENGTH - 3)
                        s = substr(s, RSTART + RLENGTH)
                    }
                }' "$p"
        done
    } >"$found"
    local failures=0 kind page line target file anchor n=0
    while IFS=$'\t' read -r kind page line target; do
        [[ "$kind" == L ]] || continue
        [[ "$target" =~ ^[a-z]+: ]] && continue
        n=$((n + 1))
        file="${target%%#*}"
        anchor=""
        [[ "$target" == *#* ]] && anchor="${target#*#}"
        if [[ -z "$file" ]]; then
            file="$page"
        else
            file="$(dirname "$page")/$file"
            file="${file#./}"
        fi
        if [[ ! -e "$file" ]]; then
            echo "FAIL $page:$line: the link ($target) leads to $file, which is not in the tree"
            failures=$((failures + 1))
        elif [[ -n "$anchor" ]] && ! grep -qxF "H"$'\t'"$(realpath --relative-to=. "$file")"$'\t'"$anchor" "$found"; then
            echo "FAIL $page:$line: the link ($target): $file has no heading that makes #$anchor"
            failures=$((failures + 1))
        fi
    done <"$found"
    rm -f "$found"
    ((failures)) && return 1
    echo "ok   the ${#pages[@]} pages' $n links lead to files of the tree and their headings"
}

check_sizes() {
    local f n failures=0 count=0
    while read -r f; do
        [[ "$f" == host/* ]] && continue
        count=$((count + 1))
        n=$(wc -l <"$f")
        if ((n > 600)); then
            echo "FAIL $f has $n lines, more than 600: split it by its ideas"
            failures=$((failures + 1))
        fi
    done < <(own_files)
    ((failures)) && return 1
    echo "ok   the tool's $count files outside host/ are at most 600 lines each"
}

case "$what" in
imports) check_imports ;;
sizes) check_sizes ;;
rooms) check_rooms ;;
links) check_links ;;
*)
    echo "check-tree.sh: unknown check $what" >&2
    exit 2
    ;;
esac
