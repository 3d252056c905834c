# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by CPack from what cmake --install installs:
#
#   cmake --preset release && cmake --build --preset release
#   (cd build/release && cpack -G DEB)     -> build/release/scanroll_3.0_amd64.deb
#
# Its dependencies come from the shared libraries the programs link
# (dpkg-shlibdeps), so the package names what this build really needs.

# The package's documentation: its copyright in Debian's machine-readable
# form and its changelog, compressed as Debian installs it.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/scanroll)
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND sh -c "gzip -9 -n -c '${CMAKE_SOURCE_DIR}/packaging/changelog' > '${changelog}'"
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(scanroll_changelog ALL DEPENDS ${changelog})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${changelog} DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scanroll)
set(CPACK_PACKAGE_VENDOR Tovarin-Tools)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tovarin-Tools <kontakt@tovarin-tools.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # scanroll_3.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tovarin-Tools <kontakt@tovarin-tools.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tovarin-tools.example/scanroll/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Loaded as plugins, which dpkg-shlibdeps cannot see: the window's SVG icons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)
# The toolkit's own texts (the file dialog in German) and the fonts of the
# window's designed look (Tahoma, and a Courier New to match for the preview).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-wine, fonts-liberation")
# CPack indents the lines after the first and turns an empty line into " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "plain-text listings of the files in a folder tree
Scanroll makes a plain-text listing of the files in a folder or a whole
folder tree: the files narrowed by a named wildcard filter, hidden and
system files, subfolders and depth as chosen, and the columns of each line
(name, size, time stamp, attributes) with their widths.

The package holds the desktop program scanroll (Qt 6), with a fixed-pitch
preview under a character ruler, and its command-line twin scanroll-list,
which writes the same listing byte for byte. Both speak English and German.")
include(CPack)
