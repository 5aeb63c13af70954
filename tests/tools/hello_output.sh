#!/usr/bin/env bash
# What examples/hello prints, started in German and switched to its default French and
# Polish, and started in English and switched to German.
#
# usage: hello_output.sh [RUNNER...] HELLO
# HELLO is the built example, with examples/hello/hello.lng embedded; RUNNER, when given, the
# command that runs it (scripts/wine-run for a Windows build), whose console ends lines with
# CR LF.
set -euo pipefail

hello=("$@")

fail() {
    printf 'hello_output: %s\n' "$*" >&2
    exit 1
}

# Its count line: each count in the form of the plural category that ICU's rules give it in
# the language (CLDR: French takes "one" for 0 as for 1; Polish takes "few" for 2 to 4 and
# for 22 to 24 but not for 12 to 14, and "many" for 0, 5 to 21 and 101).
counts=(0 1 2 5 22 101)
declare -A categories=(
    [en]="other one other other other other"
    [de]="other one other other other other"
    [fr]="one one other other other other"
    [pl]="many one few many few many"
)
declare -A forms=(
    [en.one]="%n file" [en.other]="%n files"
    [de.one]="%n Datei" [de.other]="%n Dateien"
    [fr.one]="%n fichier" [fr.other]="%n fichiers"
    [pl.one]="%n plik" [pl.few]="%n pliki" [pl.many]="%n plików"
)
count_line() {  # count_line LANGUAGE
    local -a category
    read -ra category <<<"${categories[$1]}"
    local line="" i
    for i in "${!counts[@]}"; do
        local form=${forms[$1.${category[$i]}]}
        line+="${line:+, }${form//%n/${counts[$i]}}"
    done
    printf '%s' "$line"
}

# block LANGUAGE TEXT...: what hello prints in one language; the two texts of "Open" are the
# verb and the state of a door.
block() {
    local language=$1
    shift
    printf '[%s]\n' "$language"
    printf '%s\n' "$@"
    count_line "$language"
}
en=$(block en "Hello, world!" "Good morning" "The file could not be saved." \
    "Not in the project" "Open" "Open")
de=$(block de "Hallo, Welt!" "Guten Morgen" "Die Datei konnte nicht gespeichert werden." \
    "Not in the project" "Öffnen" "Offen")
fr=$(block fr "Bonjour, le monde !" "Bonjour" "Le fichier n’a pas pu être enregistré." \
    "Not in the project" "Ouvrir" "Ouverte")
pl=$(block pl "Witaj, świecie!" "Dzień dobry" "Nie udało się zapisać pliku." \
    "Not in the project" "Otwórz" "Otwarte")

expect() {  # expect EXPECTED COMMAND...
    local expected=$1
    shift
    local actual
    actual=$("$@") || fail "'$*' failed"
    actual=${actual//$'\r'/}
    [ "$actual" = "$expected" ] ||
        fail "'$*' printed"$'\n'"$actual"$'\n'"where it should print"$'\n'"$expected"
}
expect "$de"$'\n'"$fr"$'\n'"$pl" env LANGUAGE=de "${hello[@]}"
expect "$en"$'\n'"$de" env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C "${hello[@]}" de
echo "hello_output: hello printed its texts and counts in en, de, fr and pl"
