# Runs `zotool new NTKO OUT`. With EXPECT (the summary line) the build must succeed with
# that last line and `zotool roundtrip OUT` must find the written task identical; without
# it the model must be refused with one readable error line and no file written.
#   -DZOTOOL=path -DNTKO=path -DOUT=path [-DEXPECT=line]
file(REMOVE "${OUT}")
execute_process(COMMAND "${ZOTOOL}" new "${NTKO}" "${OUT}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(err MATCHES "Sanitizer|runtime error")
  message(FATAL_ERROR "zotool crashed on ${NTKO}:\n${err}")
endif()
if(NOT DEFINED EXPECT)
  if(rc EQUAL 0 OR NOT err MATCHES "^zotool new: [^\n]+\n$" OR EXISTS "${OUT}")
    message(FATAL_ERROR "not refused cleanly (exit ${rc}):\n${out}\n${err}")
  endif()
  return()
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zotool new failed (${rc}):\n${err}")
endif()
if(NOT out MATCHES "${EXPECT}\n$")
  message(FATAL_ERROR "unexpected last line:\n${out}")
endif()
get_filename_component(dir "${OUT}" DIRECTORY)
execute_process(COMMAND "${ZOTOOL}" roundtrip "${OUT}" "${dir}/ntk-back.json"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "identical\n")
  message(FATAL_ERROR "roundtrip of the new task (${rc}):\n${out}\n${err}")
endif()
