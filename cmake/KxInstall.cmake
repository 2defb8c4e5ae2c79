# Install rules and the Debian package: the program, its data folder (the standards folder where
# complete tables go), and what a Linux desktop needs to list it and open its files with it.
include(GNUInstallDirs)

set(KX_APP_ID cz.kestrom.kalorix)
set(kx_desktop ${CMAKE_SOURCE_DIR}/resources/desktop)

install(TARGETS kalorix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY DESTINATION ${CMAKE_INSTALL_DATADIR}/kalorix/standards)
# The program reads its carried files from share/kalorix/ when installed: the version history and
# the examples that its first start copies into the user's calculations folder.
install(FILES ${CMAKE_SOURCE_DIR}/resources/Historie.html DESTINATION ${CMAKE_INSTALL_DATADIR}/kalorix)
install(FILES ${KX_EXAMPLE_DOCS} DESTINATION ${CMAKE_INSTALL_DATADIR}/kalorix/Instalace/Výpočty)
install(FILES ${kx_desktop}/${KX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${kx_desktop}/${KX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${kx_desktop}/kalorix.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${kx_desktop}/kalorix.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${kx_desktop}/application-x-kalorix-file.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)

set(CPACK_PACKAGE_NAME kalorix)
set(CPACK_PACKAGE_VENDOR "Kestrom Software")
set(CPACK_PACKAGE_CONTACT "Kestrom Software <kalorix@kestrom.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Výpočet požární bezpečnosti staveb (ČSN 73 0802, ČSN 73 0804)")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The library packages come from what the program links (dpkg-shlibdeps); the plugins (windows,
# SVG pictures) and the PostgreSQL client, which it loads rather than links, are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, libpq5")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, hunspell-cs")
include(CPack)
