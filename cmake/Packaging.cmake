# Installing the programs (cmake --install BUILD [--prefix DIR]) and the Debian package of them
# (cpack -G DEB in the build folder): lumen, lumen-pack and lumen-serve on PATH, the docs, and the
# sample game to play and copy from.
if(NOT LUMEN_BUILD_APPS)
  return()
endif()
include(GNUInstallDirs)
install(TARGETS lumen lumen-pack lumen-serve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.md ${PROJECT_SOURCE_DIR}/docs/recipes.md
              ${PROJECT_SOURCE_DIR}/docs/templates.md ${PROJECT_SOURCE_DIR}/docs/api.md ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/samples/demo/src ${PROJECT_SOURCE_DIR}/samples/demo/app
                  ${PROJECT_SOURCE_DIR}/samples/demo/input
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lumen/samples/demo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumen)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_CONTACT "Lumen maintainers <maintainers@lumen.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Native host for mobile games written in Lua: player, packer and resource server")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the programs link, found by dpkg-shlibdeps, and the ones they load when first
# used (the window and sound, TLS and digests, transfers, fonts, archives, signatures), which it
# cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0, libsdl2-mixer-2.0-0, libssl3, libcurl4, libfreetype6, libsodium23, libzip4, fonts-dejavu-core, lua-socket")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0")
include(CPack)
