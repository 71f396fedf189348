# The installed program and its Debian package (scripts/package). Everything that ships beside the program in
# the build's program folder goes into one folder of its own, lib/tolvane; the launcher on the PATH, the
# desktop entry and the icons go where the desktop looks for them. The package has no maintainer scripts:
# installing and removing it touch nothing of a user's (data folders, settings, backups).

set(TOLVANE_INSTALL_PROGRAM_DIR lib/tolvane)
install(TARGETS Tolvane TolvaneUpdater RUNTIME DESTINATION ${TOLVANE_INSTALL_PROGRAM_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/Nominal.Txt ${CMAKE_SOURCE_DIR}/data/MatType.Txt
  ${CMAKE_SOURCE_DIR}/data/tolvane.png DESTINATION ${TOLVANE_INSTALL_PROGRAM_DIR})
foreach(doc TolvaneManual Support FAQ)
  install(FILES ${TOLVANE_PROGRAM_DIR}/help/${doc}.pdf DESTINATION ${TOLVANE_INSTALL_PROGRAM_DIR}/help)
endforeach()
# The program folder of a package is dpkg's, written by nobody else: Check for Updates reads this file and
# points at the office's site for the new package instead of fetching an updater into it.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/Package.txt DESTINATION ${TOLVANE_INSTALL_PROGRAM_DIR})
# The update site is the administrator's setting, kept in /etc where a new package leaves it as edited; the
# program reads it beside itself, through a link relative to the installed tree so that an unpacked copy reads
# its own.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/TolvaneUpdate.ini DESTINATION /etc/tolvane)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
file(CREATE_LINK ../../../etc/tolvane/TolvaneUpdate.ini ${CMAKE_BINARY_DIR}/packaging/TolvaneUpdate.ini SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/packaging/TolvaneUpdate.ini DESTINATION ${TOLVANE_INSTALL_PROGRAM_DIR})

install(PROGRAMS ${CMAKE_SOURCE_DIR}/packaging/tolvane DESTINATION bin)
install(FILES ${CMAKE_SOURCE_DIR}/data/tolvane.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/tolvane.png DESTINATION share/icons/hicolor/256x256/apps)
install(FILES ${CMAKE_SOURCE_DIR}/data/tolvane.svg DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvane)
set(CPACK_PACKAGE_VENDOR Tolvane)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Practice accounts for law firms")
set(CPACK_PACKAGE_DESCRIPTION "The client ledger, bills, suppliers, the nominal ledger, time recording,\nmonth and year end, cheques, invoices and the archive of a law firm, on data\nfiles in a folder or on the office's PostgreSQL server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tolvane <support@tolvane.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.tolvane.com)
# The libraries the programs link are found by dpkg-shlibdeps; what they open at run time is named here: the
# SQLite driver of Qt's database layer and the fonts the reports and PDFs are drawn with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-liberation2, fonts-urw-base35")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/conffiles)
include(CPack)
