#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs with apt whatever Brevoli needs to build, run and test. Idempotent.
set -e
PACKAGES="cmake g++ make ninja-build pkg-config extra-cmake-modules qtbase5-dev qttools5-dev qttools5-dev-tools \
libkf5completion-dev libkf5itemviews-dev qt5keychain-dev \
rsync bind9-dnsutils gnome-keyring dbus dbus-x11 xvfb xauth x11-apps xdotool trayer imagemagick libxcb1-dev \
clang libclang-rt-14-dev shared-mime-info desktop-file-utils appstream dpkg-dev qttranslations5-l10n reuse lintian"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
