#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when a translatable text of the sources is missing from a catalogue, when a
# catalogue keeps a text the sources no longer have, or when an entry is unfinished;
# and when a translation breaks the typography: three full stops for an ellipsis (a
# function name such as "waitFor...()" is no ellipsis), or in French an ordinary space
# before ? ! ; : % (narrow no-break space before ? ! ;, no-break space before : and %).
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
    "$lupdate" -silent -locations none -extensions cpp,h,ui "$src/src" -ts "$copy"
    awk -v name="$(basename "$ts")" '
        /<name>/ { context = $0; gsub(/ *<\/?name>/, "", context) }
        /<message/ { block = "" }
        { block = block "\n" $0 }
        /<\/message>/ && block ~ /type="(unfinished|vanished|obsolete)"/ {
            printf "%s: %s:%s\n", name, context, block; bad = 1
        }
        END { exit bad }' "$copy" || status=1
    awk -v name="$(basename "$ts")" '
        /<TS .*language="fr/ { french = 1 }
        /<translation/ { text = ""; inside = 1 }
        inside { text = text "\n" $0 }
        inside && /<\/translation>/ {
            inside = 0
            sub(/^\n[^>]*<translation[^>]*>/, "", text)
            sub(/<\/translation>.*$/, "", text)
            # No-break spaces become \001, narrow ones \002, whichever way they are written.
            gsub(/&#xa0;|\302\240/, "\001", text)
            gsub(/&#x202f;|\342\200\257/, "\002", text)
            gsub(/&apos;/, "\047", text); gsub(/&quot;/, "\"", text)
            gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&amp;/, "\\&", text)
            fault = ""
            if (text ~ /\.\.\.([^(]|$)/)
                fault = "three full stops instead of an ellipsis"
            else if (french && text ~ /[ \001][?!;]/)
                fault = "no narrow no-break space before ? ! ;"
            else if (french && text ~ /[ \002]:/)
                fault = "no no-break space before :"
            else if (french && text ~ /[ \002]%([^0-9nLp]|$)/)
                fault = "no no-break space before %"
            if (fault != "") {
                gsub(/\001/, "<nbsp>", text); gsub(/\002/, "<nnbsp>", text)
                printf "%s: %s: %s\n", name, fault, text; bad = 1
            }
        }
        END { exit bad }' "$ts" || status=1
done
[ "$status" -eq 0 ] && echo "every catalogue covers every source text, all finished, typography sound"
exit "$status"
