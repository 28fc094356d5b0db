# `make package`: a Debian package of the program, its desktop entry, icons and AppStream metadata.
# Its dependencies come from the shared libraries the binary links (dpkg-shlibdeps), plus Qt's
# German texts, which the program loads at start and no library names.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zeltafinder)
set(CPACK_PACKAGE_VENDOR "The Zeltafinder developers")
set(CPACK_PACKAGE_CONTACT "The Zeltafinder developers <feedback@zeltafinder-team.de>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "receive ZELTA television over the power line")
set(CPACK_PACKAGE_DESCRIPTION [[
Zeltafinder leads you through receiving ZELTA television over your
building's power line, with a wired network card as the receiver: choose
the card and test the reception, scan for channels, watch them and send a
short report. The program speaks German.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
# udev ships the hardware database that names the cards by vendor and model; without it the list
# shows interface names.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS udev)
include(CPack)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zeltafinder RENAME copyright)
