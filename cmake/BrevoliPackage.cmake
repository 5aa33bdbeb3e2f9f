# SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
# SPDX-License-Identifier: GPL-3.0-or-later

# Debian package: cpack -G DEB in the build folder gives brevoli_<version>_<arch>.deb,
# installable with apt-get install ./brevoli_*.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brevoli)
set(CPACK_PACKAGE_VENDOR "The Brevoli team")
set(CPACK_PACKAGE_CONTACT "The Brevoli team <brevoli-team@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client for rsync daemons")
set(CPACK_PACKAGE_DESCRIPTION
    "Brevoli lists the modules an rsync daemon offers, browses their folders and downloads\n\
files and whole folders one at a time, with progress and speed. Passwords are kept in\n\
the desktop keychain.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The programs it runs: rsync for every listing and transfer, dig to tell IPv4 from IPv6
# names. The libraries come from dpkg-shlibdeps, with their versions, where it is installed.
set(brevoli_programs "rsync, bind9-dnsutils")
find_program(BREVOLI_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(BREVOLI_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${brevoli_programs}")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt5widgets5 (>= 5.15), libqt5gui5 (>= 5.15), libqt5core5a (>= 5.15), \
libkf5completion5, libkf5itemviews5, libqt5keychain1, ${brevoli_programs}")
endif()
# Passwords need a Secret Service provider in the session.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring, qttranslations5-l10n")
include(CPack)
