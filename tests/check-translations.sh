#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when a translatable text of the sources is missing from a catalogue, when a
# catalogue keeps a text the sources no longer have, or when an entry is unfinished.
# Usage: check-translations.sh LUPDATE SOURCE_DIR CATALOGUE.ts...
set -eu
lupdate=$1
src=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$@"; do
    copy="$work/$(basename "$ts")"
    cp "$ts" "$copy"
    # lupdate marks new texts unfinished and texts gone from the sources vanished.
    "$lupdate" -silent -locations none "$src"/*.cpp "$src"/*.h "$src"/forms/*.ui -ts "$copy"
    awk -v name="$(basename "$ts")" '
        /<name>/ { context = $0; gsub(/ *<\/?name>/, "", context) }
        /<message/ { block = "" }
        { block = block "\n" $0 }
        /<\/message>/ && block ~ /type="(unfinished|vanished|obsolete)"/ {
            printf "%s: %s:%s\n", name, context, block; bad = 1
        }
        END { exit bad }' "$copy" || status=1
done
[ "$status" -eq 0 ] && echo "every catalogue covers every source text, all finished"
exit "$status"
