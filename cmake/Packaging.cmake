# `make package`: a Debian package of the program, its desktop entry, icons and AppStream metadata.
# Its dependencies come from the shared libraries the binary links (dpkg-shlibdeps), plus Qt's
# German texts, which the program loads at start and no library names.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zeltafinder)
set(CPACK_PACKAGE_VERSION ${ZF_VERSION})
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
# shows interface names. On a Wayland desktop, Qt's Wayland platform shows the window natively
# instead of through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udev, qt6-wayland")
include(CPack)

# The compiler's version notes go, as Debian's own packages drop them when they strip.
install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zeltafinder\"
                              COMMAND_ERROR_IS_FATAL ANY)")

# The changelog and the manual pages go compressed, as Debian keeps them.
set(ZF_DOC_FOLDER ${CMAKE_INSTALL_DATADIR}/doc/zeltafinder)
function(zf_gzip source output)
  add_custom_command(OUTPUT ${output} COMMAND gzip -9nc ${source} > ${output} DEPENDS ${source} VERBATIM)
endfunction()
# The newest entry is this build's version.
configure_file(${PROJECT_SOURCE_DIR}/res/debian/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
zf_gzip(${PROJECT_BINARY_DIR}/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
zf_gzip(${PROJECT_SOURCE_DIR}/res/man/zeltafinder.1 ${PROJECT_BINARY_DIR}/man/zeltafinder.1.gz)
zf_gzip(${PROJECT_SOURCE_DIR}/res/man/zeltafinder.de.1 ${PROJECT_BINARY_DIR}/man/de/zeltafinder.1.gz)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man/de)
add_custom_target(zf_package_docs ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz ${PROJECT_BINARY_DIR}/man/zeltafinder.1.gz
                                              ${PROJECT_BINARY_DIR}/man/de/zeltafinder.1.gz)

install(FILES ${PROJECT_SOURCE_DIR}/res/debian/copyright ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${ZF_DOC_FOLDER})
install(FILES ${PROJECT_SOURCE_DIR}/res/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME zeltafinder)
install(FILES ${PROJECT_BINARY_DIR}/man/zeltafinder.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/man/de/zeltafinder.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1)
