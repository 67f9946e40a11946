# Runs LINT on PAGE; fails on a non-zero status or on any message at all.
execute_process(COMMAND ${LINT} ${PAGE} RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "${PAGE} is not clean (status ${status}):\n${out}${err}")
endif()
