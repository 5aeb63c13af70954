#!/usr/bin/env bash
# The translators' workflow on examples/hello, end to end, as docs/translators-workflow.md
# walks it:
#   extract the texts -> export German as PO -> a translator fills in the new text ->
#   msgfmt --check -> import -> the project has it, nothing else changed -> embed and run.
#
# usage: workflow_hello.sh PARVOX SOURCE_DIR WORK_DIR [PREFIX]
# PARVOX is the tool, SOURCE_DIR the repository, WORK_DIR a scratch directory (emptied).
# With PREFIX, an installed Parvox package, hello is built with the resulting project and must
# print the new translation; without it the cycle stops at the project.
set -euo pipefail

parvox=$1
source_dir=$2
work=$3
prefix=${4:-}

# The script changes directory: paths given relative to the caller's are made absolute.
absolute() {
    case $1 in
        /* | "") printf '%s' "$1" ;;
        */*) printf '%s/%s' "$(cd "$(dirname "$1")" && pwd)" "$(basename "$1")" ;;
        *) printf '%s' "$1" ;;  # a command found on PATH
    esac
}
parvox=$(absolute "$parvox")
prefix=$(absolute "$prefix")

fail() {
    printf 'workflow_hello: %s\n' "$*" >&2
    exit 1
}
expect() {  # expect WHAT EXPECTED ACTUAL
    [ "$2" = "$3" ] || fail "$1: expected"$'\n'"$2"$'\n'"got"$'\n'"$3"
}
has_line() {  # has_line FILE LINE: the project FILE has exactly this line
    "$parvox" text "$1" | grep -qxF -- "$2" || fail "$1 lacks the line '$2'"
}

rm -rf "$work"
mkdir -p "$work/hello"
cp "$source_dir/examples/hello/CMakeLists.txt" "$source_dir/examples/hello/main.cpp" \
    "$source_dir/examples/hello/hello.lng" "$work/hello/"
cd "$work"

# 1. The sources have one text the project lacks; the others gain their occurrences. Besides
# TranslateString, hello calls the manager's Get with a context and GetPlural.
expect "parvox extract" \
    "hello/hello.lng: new text 'Not in the project' (hello/main.cpp:32)
hello/hello.lng: 7 texts found in 1 file, 1 new, 0 no longer found" \
    "$("$parvox" extract -k Get:1c,2,2t -k GetPlural:1c,2,3,4t hello/hello.lng hello/main.cpp 2>&1)"
has_line hello/hello.lng "occurence=hello/main.cpp:32"
has_line hello/hello.lng "plural_pl_few=%n pliki"
has_line hello/hello.lng "text_de=Die Datei konnte nicht gespeichert werden."

# 2. German for the translator, as PO that gettext's own checker accepts.
"$parvox" export --po de -o hello-de.po hello/hello.lng
msgfmt --check -o hello-de.mo hello-de.po
grep -qx 'msgid "Not in the project"' hello-de.po || fail "hello-de.po lacks the new text"
# The two texts of "Open" apart by their contexts, and the count with German's two forms.
grep -qx 'msgctxt "state of a door"' hello-de.po || fail "hello-de.po lacks a context"
grep -qx 'msgstr\[0\] "%n Datei"' hello-de.po || fail "hello-de.po lacks the singular form"

# 3. The translator's work: the empty msgstr of the new text filled in.
sed '/^msgid "Not in the project"$/{n;s/^msgstr ""$/msgstr "Nicht im Projekt"/}' \
    hello-de.po >hello-de.translated.po
grep -qx 'msgstr "Nicht im Projekt"' hello-de.translated.po || fail "the edit did not apply"
msgfmt --check -o hello-de.translated.mo hello-de.translated.po

# 4. Back into the project: the one new translation, every other value as it was.
cp hello/hello.lng before.lng
"$parvox" import --po hello-de.translated.po de hello/hello.lng >/dev/null
expect "the project's change" \
    "@@ -71 +71 @@
-text_de=
+text_de=Nicht im Projekt" \
    "$(diff -U0 <("$parvox" text before.lng) <("$parvox" text hello/hello.lng) | tail -n +3)"
expect "parvox stats" \
    "FILE             PROJECT  LANGUAGE      ENTRIES  TRANSLATED   SHARE
hello/hello.lng  Hello    en (primary)        7           7  100.0%
hello/hello.lng  Hello    de                  7           7  100.0%
hello/hello.lng  Hello    fr                  7           6   85.7%
hello/hello.lng  Hello    pl                  7           6   85.7%" \
    "$("$parvox" stats hello/hello.lng)"

# 5. Embedded in hello, the new translation shows.
if [ -n "$prefix" ]; then
    cmake -S hello -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
    cmake --build build >/dev/null
    expect "hello in German" \
        "[de]
Hallo, Welt!
Guten Morgen
Die Datei konnte nicht gespeichert werden.
Nicht im Projekt" \
        "$(env LANGUAGE=de build/hello | head -n 5)"
    echo "workflow_hello: extract, PO export, import and embedding passed"
else
    echo "workflow_hello: extract, PO export and import passed"
fi
