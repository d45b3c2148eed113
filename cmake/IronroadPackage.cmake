# The Debian package of the installed tree: `make package` (cpack -G DEB on the
# Release build). Its dependencies are the packages that hold the shared
# libraries the game links, as dpkg-shlibdeps finds them (dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ironroad)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ironroad developers")
set(CPACK_PACKAGE_CONTACT "Ironroad developers <ironroad@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D convoy game: merge armed cars, then drive them into battle")
set(CPACK_PACKAGE_DESCRIPTION
    "In the garage you buy armed cars and merge two equal ones into a better one. Press start and\n"
    "the grid becomes a convoy driving down an endless road, steered sideways while every car's\n"
    "weapon fires on its own at waves of enemies and a boss. Portrait window, or headless.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# Named as Debian names packages, spelled out so check-package can find it.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE IRONROAD_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT IRONROAD_DEB_ARCH)
  set(IRONROAD_DEB_ARCH amd64)
endif()
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${IRONROAD_DEB_ARCH})
set(CPACK_DEBIAN_FILE_NAME ironroad_${PROJECT_VERSION}_${IRONROAD_DEB_ARCH}.deb)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Besides the linked libraries: what the game opens at run time. OpenGL and
# EGL are loaded through libepoxy and SDL rather than linked; the interface
# font is read from the system's fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri, fonts-dejavu-core")
include(CPack)

# After `package`: the package unpacked and played from fresh trees, with the
# plain installs beside it (tests/package/check-install).
add_custom_target(check-package
  COMMAND ${CMAKE_SOURCE_DIR}/tests/package/check-install --build ${CMAKE_BINARY_DIR} --version ${PROJECT_VERSION}
          --deb ${CMAKE_BINARY_DIR}/${CPACK_DEBIAN_FILE_NAME}
  COMMENT "Installing and unpacking ${CPACK_DEBIAN_FILE_NAME} into fresh trees and playing from there"
  VERBATIM)
