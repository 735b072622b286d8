# Installing as a Linux desktop program: the three programs, the menu entry
# with its icon, the manual pages and quennix-cli's bash completion, and a
# Debian package built by CPack (`make package`).
include(GNUInstallDirs)

install(TARGETS quennix quennix-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quennix-vmodule)
  install(TARGETS quennix-vmodule RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${CMAKE_SOURCE_DIR}/src/app/quennix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/src/app/quennix.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES ${QUENNIX_COMPRESSED_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Where bash-completion looks under every prefix of XDG_DATA_DIRS (/usr, /usr/local).
install(FILES ${QUENNIX_BASH_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quennix)
set(CPACK_PACKAGE_VENDOR "Quennix")
set(CPACK_PACKAGE_CONTACT "Quennix developers <quennix@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Front end of the AVR-Quennix-Modul, an eight-channel logic analyser")
set(CPACK_PACKAGE_DESCRIPTION
    "Sets up and starts captures of the AVR-Quennix-Modul over a serial port, shows the eight\n\
channels with zoom, markers and readouts, saves captures and channel-name profiles and\n\
decodes SPI, UART and I2C. Includes quennix-cli and the virtual module quennix-vmodule.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# dpkg-shlibdeps declares the libraries, Qt's among them, with their least
# versions; named here is what it cannot see: Qt's German texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
include(CPack)
