# A Debian package of both programs: `cpack -G DEB` in a build folder (scripts/package.sh).
include(GNUInstallDirs)

install(TARGETS prelvan-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual page of prelvan-cli, written from the declarations its --help is written from.
set(cli_manual ${CMAKE_BINARY_DIR}/prelvan-cli.1)
add_custom_command(
  OUTPUT ${cli_manual}.gz
  COMMAND prelvan-cli-manpage ${cli_manual}
  COMMAND gzip -9nf ${cli_manual}
  DEPENDS prelvan-cli-manpage
  VERBATIM)
add_custom_target(prelvan-cli-manual ALL DEPENDS ${cli_manual}.gz)
install(FILES ${cli_manual}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME prelvan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Prelvan developers <prelvan@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor, processing and splitting of CNC part programs")
set(CPACK_PACKAGE_DESCRIPTION
    "An editor for NC program text in code page 1251 that removes blanks, renumbers blocks, converts between the PC, VM and MAYAK controller dialects, splits a program into part files, and draws and checks its toolpath; with prelvan-cli for batch work.")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries' packages come from what the binaries link; the rest is what they load at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, libqt6svg6, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
