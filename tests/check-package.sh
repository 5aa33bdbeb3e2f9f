#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Packages the build into a .deb with CPack and runs the check a distribution runs before
# it takes a package: lintian finds neither an error nor a warning.
# The changelog's latest entry has to be the package's version.
# Usage: check-package.sh CPACK BUILD_DIR
set -eu
cpack=$1
build=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$out" >/dev/null
deb=$(find "$out" -maxdepth 1 -name '*.deb')
lintian --fail-on error,warning "$deb"
packaged=$(dpkg-deb -f "$deb" Version)
logged=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/brevoli/changelog.gz | gzip -dc \
         | dpkg-parsechangelog -l - -S Version)
[ "$logged" = "$packaged" ] || { echo "FAIL: the changelog's latest entry is $logged, the package $packaged"; exit 1; }
echo "$(basename "$deb"): no lintian error or warning, changelog at $logged"
