#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when a test of the core loads Qt's Gui or Widgets library: the core and its tests
# run without a window.
# Usage: check-core-links.sh EXECUTABLE...
set -eu
status=0
for program in "$@"; do
    if ldd "$program" | grep -E 'libQt5(Gui|Widgets)\.'; then
        echo "$(basename "$program") loads the toolkit's Gui or Widgets" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "$# tests of the core load neither Gui nor Widgets"
exit "$status"
