# Runs `zotool roundtrip IN OUT` and checks its exit code and its last line: "identical"
# for a good file, one readable error line on stderr for a refused one.
#   -DZOTOOL=path -DIN=path -DOUT=path -DEXPECT_EXIT=n
file(REMOVE "${OUT}")
execute_process(COMMAND "${ZOTOOL}" roundtrip "${IN}" "${OUT}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(err MATCHES "Sanitizer|runtime error")
  message(FATAL_ERROR "zotool crashed on ${IN}:\n${err}")
endif()
if(NOT rc STREQUAL "${EXPECT_EXIT}")
  message(FATAL_ERROR "exit code ${rc}, expected ${EXPECT_EXIT}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(rc EQUAL 0)
  if(NOT out STREQUAL "identical\n")
    message(FATAL_ERROR "not identical:\n${out}")
  endif()
else()
  if(NOT err MATCHES "^zotool roundtrip: [^\n]+\n$")
    message(FATAL_ERROR "no readable error message:\n${err}")
  endif()
  if(EXISTS "${OUT}")
    message(FATAL_ERROR "a refused file was written to ${OUT}")
  endif()
endif()
