#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build into a scratch root and checks what desktops and packages rely on:
# the program, the icon where the program reads it and in the icon theme, the translations
# for each territory, a valid desktop entry and valid AppStream metadata that match.
# Usage: check-desktop-files.sh CMAKE BUILD_DIR
set -eu
cmake=$1
build=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" "$cmake" --install "$build" --prefix /usr >/dev/null
usr="$root/usr"
status=0
fail() { echo "FAIL: $*"; status=1; }

for file in bin/Brevoli share/icons/Brevoli.png share/icons/hicolor/128x128/apps/brevoli.png \
            share/applications/brevoli.desktop share/metainfo/org.brevoli.Brevoli.metainfo.xml \
            share/doc/brevoli/copyright share/doc/brevoli/changelog.gz share/man/man1/Brevoli.1.gz; do
    [ -f "$usr/$file" ] || fail "/usr/$file is not installed"
done
for locale in fr fr_FR fr_BE fr_CA fr_CH de de_DE de_AT de_CH; do
    [ -f "$usr/share/locale/$locale/LC_MESSAGES/Brevoli_${locale%%_*}.qm" ] \
        || fail "no translation for $locale"
done

desktop="$usr/share/applications/brevoli.desktop"
if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" || fail "desktop entry does not validate"
    exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    [ -x "$usr/bin/$exec" ] || fail "Exec=$exec is not an installed program"
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    [ -n "$(find "$usr/share/icons/hicolor" -name "$icon.png")" ] || fail "Icon=$icon is not in the hicolor theme"
fi
appstreamcli validate --no-net "$usr/share/metainfo/org.brevoli.Brevoli.metainfo.xml" || fail "metainfo does not validate"
# The tree check also finds the desktop entry the metainfo launches.
appstreamcli validate-tree --no-net "$root" || fail "installed tree does not validate"
[ "$status" -eq 0 ] && echo "installed layout, desktop entry and metainfo are valid"
exit "$status"
