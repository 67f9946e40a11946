# The Debian package: `cmake --build build --target deb` writes
# build/keldrix_<version>_<arch>.deb with the program, its pictures and its
# manual page under /usr. Its run-time dependencies are worked out from the
# binary by dpkg-shlibdeps (from dpkg-dev), never listed by hand. The audio
# library is loaded only when it is there (tones, else the terminal bell),
# so the package recommends it rather than depending on it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keldrix)
set(CPACK_PACKAGE_VENDOR "KELDRIX")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen calculator for alternating-current circuits")
set(CPACK_PACKAGE_DESCRIPTION
    "A keyboard-driven terminal program that solves series and parallel RL, RC, LC and RLC circuits and converts impedances between rectangular and polar form.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "KELDRIX maintainers <maintainers@keldrix.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libsdl2-2.0-0)
set(CPACK_STRIP_FILES ON)
include(CPack)

add_custom_target(deb
                  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
                  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                  DEPENDS keldrix keldrix_pictures
                  COMMENT "Building the Debian package"
                  VERBATIM)
