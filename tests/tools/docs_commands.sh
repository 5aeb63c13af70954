#!/usr/bin/env bash
# Runs every command that the README and the guides show at a "$ " prompt and compares what it
# prints (standard output and error) with the lines the page shows under it, so that a page
# cannot drift from what the tool does.
#
# usage: docs_commands.sh PARVOX SOURCE_DIR WORK_DIR [PAGE...]
# PARVOX is the tool, SOURCE_DIR the repository, WORK_DIR a scratch directory (emptied). PAGEs
# are paths relative to SOURCE_DIR; without them, the README and every page of docs/.
#
# A page's commands run in order, from a copy of the repository's examples, demo projects and
# test data of its own, as a reader runs them from the repository's root: one page's commands
# may change a file that a later command of the same page reads. `parvox` and the build tree's
# `build/release/tools/parvox/parvox` are both PARVOX. Within a page:
#   - an indented line "$ COMMAND" is a command; the indented lines after it, up to the next
#     command or a line that is not indented, are what it prints;
#   - "<!-- docs test: COMMAND -->" on a line of its own is run where it stands and must
#     succeed: it does what the page tells the reader to do by hand (a translator's edit);
#   - fenced blocks (```) are code, not commands.
set -euo pipefail

parvox=$1
source_dir=$2
work=$3
shift 3

absolute() {
    case $1 in
        /*) printf '%s' "$1" ;;
        *) printf '%s/%s' "$(cd "$(dirname "$1")" && pwd)" "$(basename "$1")" ;;
    esac
}
parvox=$(absolute "$parvox")
source_dir=$(absolute "$source_dir")

pages=("$@")
if [ ${#pages[@]} -eq 0 ]; then
    pages=(README.md)
    for page in "$source_dir"/docs/*.md; do
        pages+=("docs/$(basename "$page")")
    done
fi

rm -rf "$work"
mkdir -p "$work/bin"
ln -s "$parvox" "$work/bin/parvox"
export PATH="$work/bin:$PATH"

failures=0
commands=0
fail() {  # fail PAGE LINE MESSAGE
    printf 'docs_commands: %s:%s: %s\n' "$1" "$2" "$3" >&2
    failures=$((failures + 1))
}

# run PAGE LINE COMMAND EXPECTED: runs a "$" command in the page's directory and compares.
run() {
    local command=${3//build\/release\/tools\/parvox\/parvox/parvox}
    local actual
    actual=$(cd "$dir" && bash -c "$command" 2>&1) || true
    commands=$((commands + 1))
    if [ "$actual" != "$4" ]; then
        fail "$1" "$2" "'$3' printed:"$'\n'"$actual"$'\n'"where the page shows:"$'\n'"$4"
    fi
}

for page in "${pages[@]}"; do
    dir="$work/pages/${page//\//_}"
    mkdir -p "$dir/demo" "$dir/tests"
    cp -R "$source_dir/examples" "$dir/"
    cp -R "$source_dir/demo/resources" "$dir/demo/"
    cp -R "$source_dir/tests/data" "$dir/tests/"

    fenced=false
    command=""
    command_line=0
    expected=""
    number=0
    while IFS= read -r line || [ -n "$line" ]; do
        number=$((number + 1))
        if [[ $line == '```'* ]]; then
            if $fenced; then fenced=false; else fenced=true; fi
            continue
        fi
        $fenced && continue
        if [[ $line == '    $ '* ]] || [[ $line != '    '* ]]; then
            if [ -n "$command" ]; then
                run "$page" "$command_line" "$command" "$expected"
                command=""
            fi
        fi
        if [[ $line == '    $ '* ]]; then
            command=${line#    \$ }
            command_line=$number
            expected=""
        elif [ -n "$command" ]; then
            expected+=${expected:+$'\n'}${line#    }
        elif [[ $line =~ ^'<!-- docs test: '(.*)' -->'$ ]]; then
            if ! output=$(cd "$dir" && bash -c "${BASH_REMATCH[1]}" 2>&1); then
                fail "$page" "$number" "'${BASH_REMATCH[1]}' failed:"$'\n'"$output"
            fi
        fi
    done <"$source_dir/$page"
    if [ -n "$command" ]; then
        run "$page" "$command_line" "$command" "$expected"
    fi
done

if [ "$commands" -eq 0 ]; then
    fail "${pages[*]}" 0 "no command found: the pages or this script's reading of them changed"
fi
if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "docs_commands: $commands commands printed what their pages show"
