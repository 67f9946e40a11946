# Rebuilds the assets into REBUILT and compares each file with COMMITTED.
file(REMOVE_RECURSE ${REBUILT})
execute_process(COMMAND ${TOOL} build ${SOURCES} ${REBUILT}
                RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE problems)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the asset compiler refused the sources:\n${report}${problems}")
endif()
set(files SOLVE.BIN KELDRIX.BIN COMPLEX.BIN COMPLEX2.BIN KELDRI.BIN KELDRIX.PSL ACHELP.PSL)
foreach(name IN LISTS files)
  if(NOT EXISTS ${COMMITTED}/${name})
    message(FATAL_ERROR "assets/${name} is not committed")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${REBUILT}/${name} ${COMMITTED}/${name}
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "assets/${name} differs from what assets/src makes: "
                        "run keldrix-assets build assets/src assets")
  endif()
endforeach()
message(STATUS "every asset file matches its sources")
