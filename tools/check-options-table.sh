#!/usr/bin/env bash
# Compares a program's --help with the table of options in the README.
#   check-options-table.sh README "LINE BEFORE THE TABLE" PROGRAM ARGS...
# Each option's names, value name and explanation must read the same in both
# (the README writes the explanation without its capital and full stop).
set -euo pipefail
readme=$1
heading=$2
shift 2

normalise() { # "names|explanation" lines, sorted
    sed -E 's/[[:space:]]+/ /g; s/ *\| */|/; s/\|(.)/|\L\1/; s/\.$//' | sort
}

from_readme=$(awk -v heading="$heading" '
    $0 == heading { found = 1; next }
    found && /^\|/ { rows++; if (rows > 2) print; next }
    found && rows > 0 { exit }
' "$readme" | sed -E 's/^\| *//; s/ *\| *$//; s/`//g' | normalise)

help=$("$@")
from_help=$(printf '%s\n' "$help" | awk '
    /^Options:/ { on = 1; next }
    on && /^[^ ]/ { on = 0 }
    on && /^ +-/ {
        if (line != "") print line
        sub(/^ +/, "")
        split($0, parts, /  +/)
        names = parts[1]; text = substr($0, length(parts[1]) + 1); sub(/^ +/, "", text)
        gsub(/[<>]/, "", names)
        line = names "|" text
        next
    }
    on && /^ +[^ -]/ { sub(/^ +/, " "); line = line $0; next }
    END { if (line != "") print line }
' | normalise)

if [ -z "$from_readme" ]; then
    echo "no options table after \"$heading\" in $readme" >&2
    exit 1
fi
if [ "$from_readme" != "$from_help" ]; then
    echo "README and --help differ (< README, > --help):" >&2
    diff <(printf '%s\n' "$from_readme") <(printf '%s\n' "$from_help") >&2 || true
    exit 1
fi
echo "$(printf '%s\n' "$from_readme" | wc -l) options agree"
