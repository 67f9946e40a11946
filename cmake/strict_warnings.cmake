# The program's own code (src/) and its tools (tools/) build with -Wshadow
# and -Wconversion on top of the project's -Wall -Wextra -Wpedantic; with
# KELDRIX_WERROR (scripts/test turns it on, and so the CI build) any warning
# there stops the build. The tests and the benchmark drivers keep the
# project's warnings only. Native builds only: the web page's compiler
# counts sign changes as conversions too, a different set of findings.

# keldrix_strict_warnings(DIRECTORY...) gives the stricter warnings to every
# compiled target made in each DIRECTORY (not in the folders below it).
function(keldrix_strict_warnings)
  foreach(directory IN LISTS ARGN)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        target_compile_options(${target} PRIVATE -Wshadow -Wconversion
                                                 $<$<BOOL:${KELDRIX_WERROR}>:-Werror>)
      endif()
    endforeach()
  endforeach()
endfunction()

# GCC 12 warns of overlapping copies and out-of-bounds writes inside its own
# string and vector code when it inlines a text literal joined to a
# temporary string, or a vector filled from an array; the copies are sound.
# keldrix_quiet_gcc12_false_alarms(WARNING FILES...) switches WARNING off in
# the files where it arises (paths from the top of the tree), nowhere else.
function(keldrix_quiet_gcc12_false_alarms warning)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/)
    set_property(SOURCE ${ARGN} DIRECTORY ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src/platform
                                          ${PROJECT_SOURCE_DIR}/tools
                 APPEND PROPERTY COMPILE_OPTIONS -Wno-${warning})
  endif()
endfunction()
