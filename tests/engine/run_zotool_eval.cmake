# Runs `zotool eval FILE` and compares its standard output with a checked-in golden file.
#   -DZOTOOL=path -DFILE=task file -DGOLDEN=expected output
execute_process(COMMAND "${ZOTOOL}" eval "${FILE}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(err MATCHES "Sanitizer|runtime error")
  message(FATAL_ERROR "zotool crashed:\n${err}")
endif()
file(READ "${GOLDEN}" golden)
if(NOT rc EQUAL 0 OR NOT out STREQUAL golden)
  message(FATAL_ERROR "exit code ${rc}, output:\n${out}\nexpected (${GOLDEN}):\n${golden}\nstderr:\n${err}")
endif()
