# Installing the game as a desktop game (FHS): the binary under games/, its data and assets under
# share/games/shoal/ (the binary finds them relative to itself), the menu entry, icons, AppStream
# metadata and the man page; and the Debian package through CPack.
include(GNUInstallDirs)

set(SHOAL_INSTALL_GAMESDIR games CACHE STRING "Where the binary is installed, relative to the prefix")
set(SHOAL_INSTALL_SHAREDIR share/games/shoal)

install(TARGETS shoal RUNTIME DESTINATION ${SHOAL_INSTALL_GAMESDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${SHOAL_INSTALL_SHAREDIR}/data)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${SHOAL_INSTALL_SHAREDIR}/assets)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/shoal.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/io.github.shoal.Shoal.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/shoal-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps RENAME shoal.png)
endforeach()

# The man page is written from the game's own --help, so it lists exactly the flags the binary
# takes.
set(SHOAL_MANPAGE ${CMAKE_BINARY_DIR}/shoal.6)
add_custom_command(OUTPUT ${SHOAL_MANPAGE}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:shoal> --help > ${SHOAL_MANPAGE}.help
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/make_manpage.py ${SHOAL_MANPAGE}.help ${PROJECT_VERSION} ${SHOAL_MANPAGE}
  DEPENDS shoal ${CMAKE_SOURCE_DIR}/tools/make_manpage.py
  COMMENT "Writing the man page from shoal --help")
add_custom_target(shoal_manpage ALL DEPENDS ${SHOAL_MANPAGE})
install(FILES ${SHOAL_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME shoal)
set(CPACK_PACKAGE_VENDOR "The Shoal developers")
set(CPACK_PACKAGE_CONTACT "The Shoal developers <shoal@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Top-down arcade game: a shark eating schools of fish on the real Earth")
set(CPACK_PACKAGE_DESCRIPTION "Steer a shark across a sea that maps to the real Earth, eat flocking schools
of thousands of fish to grow and stay alive, fight enemy sharks and a boss every tenth level.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Chinese texts need a font that covers them; fontconfig finds it at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
