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
    "Brevoli lists the modules an rsync daemon offers, browses their folders and\n\
downloads files and whole folders one at a time, with progress and speed.\n\
Passwords are kept in the desktop keychain.")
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
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt5widgets5 (>= 5.15), libqt5gui5 (>= 5.15), libqt5network5 (>= 5.15), libqt5core5a (>= 5.15), \
libkf5completion5, libkf5itemviews5, libqt5keychain1, ${brevoli_programs}")
endif()
# Passwords need a Secret Service provider in the session.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring, qttranslations5-l10n")
# Debian asks for the copyright in its machine-readable format, the changelog, and a manual
# page for each program; the last two compressed to the maximum and without a time stamp.
set(brevoli_compressed_docs)
foreach(doc data/debian/changelog data/Brevoli.1)
    get_filename_component(name ${doc} NAME)
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND gzip -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/${doc} > ${compressed}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${doc})
    list(APPEND brevoli_compressed_docs ${compressed})
endforeach()
add_custom_target(brevoli_docs ALL DEPENDS ${brevoli_compressed_docs})
install(FILES data/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brevoli)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/Brevoli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
include(CPack)
