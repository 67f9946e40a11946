# The Debian package: `cmake --build build --target deb` writes
# build/keldrix_<version>_<arch>.deb with the program, its pictures, its
# manual page, change log and copyright file under /usr. Its run-time
# dependencies are worked out from the binary by dpkg-shlibdeps (from
# dpkg-dev, with `file`), never listed by hand; without those tools the
# target stops and names them (package_tools.cmake). The audio
# library is loaded only when it is there (tones, else the terminal bell),
# so the package recommends it rather than depending on it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keldrix)
set(CPACK_PACKAGE_VENDOR "KELDRIX")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen calculator for alternating-current circuits")
# The package's long description, in lines a package manager shows as they
# stand (Debian's limit is 80 columns).
set(CPACK_PACKAGE_DESCRIPTION
    "A keyboard-driven terminal program that solves series and parallel RL, RC,
LC and RLC circuits and converts impedances between rectangular and polar
form; with arguments it prints the same results, and frequency sweeps, for
scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "KELDRIX maintainers <maintainers@keldrix.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libsdl2-2.0-0)
set(CPACK_STRIP_FILES ON)
include(CPack)

# What a Debian package carries besides the program: the manual page and the
# change log compressed as `gzip -9n` does (no name, no time stamp, so the
# same sources give the same bytes), and the copyright file.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(keldrix_documents ${CMAKE_BINARY_DIR}/doc)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${keldrix_documents}/changelog @ONLY)
set(keldrix_compressed)
foreach(document ${PROJECT_SOURCE_DIR}/doc/keldrix.1 ${keldrix_documents}/changelog)
  get_filename_component(name ${document} NAME)
  add_custom_command(OUTPUT ${keldrix_documents}/${name}.gz
                     COMMAND sh -c "\"$0\" -9n < \"$1\" > \"$2\"" ${GZIP_PROGRAM} ${document}
                             ${keldrix_documents}/${name}.gz
                     DEPENDS ${document} VERBATIM)
  list(APPEND keldrix_compressed ${keldrix_documents}/${name}.gz)
endforeach()
add_custom_target(keldrix_documents ALL DEPENDS ${keldrix_compressed})
install(FILES ${keldrix_documents}/keldrix.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${keldrix_documents}/changelog.gz ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The curses library is linked in (src/platform/CMakeLists.txt), which the
# package checker would otherwise report.
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME keldrix)

add_custom_target(deb
                  COMMAND ${CMAKE_COMMAND} -P ${PROJECT_SOURCE_DIR}/cmake/package_tools.cmake
                  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
                  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                  DEPENDS keldrix keldrix_pictures keldrix_documents
                  COMMENT "Building the Debian package"
                  VERBATIM)
