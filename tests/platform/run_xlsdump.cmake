# Runs `zotool xlsdump BOOK` and checks its exit code, and either its whole
# output against a file or its error line.
#   -DZOTOOL=path -DBOOK=path -DEXPECT_EXIT=n [-DEXPECT_OUTPUT_FILE=path]
execute_process(COMMAND "${ZOTOOL}" xlsdump "${BOOK}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(err MATCHES "Sanitizer|runtime error")
  message(FATAL_ERROR "zotool crashed on ${BOOK}:\n${err}")
endif()
if(NOT rc STREQUAL "${EXPECT_EXIT}")
  message(FATAL_ERROR "exit code ${rc}, expected ${EXPECT_EXIT}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(EXPECT_OUTPUT_FILE)
  file(READ "${EXPECT_OUTPUT_FILE}" want)
  if(NOT out STREQUAL want)
    message(FATAL_ERROR "output differs from ${EXPECT_OUTPUT_FILE}:\n${out}")
  endif()
elseif(NOT rc EQUAL 0)
  if(NOT err MATCHES "^zotool xlsdump: .+: .+\n$")
    message(FATAL_ERROR "no readable error message:\n${err}")
  endif()
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "output on a refused file:\n${out}")
  endif()
endif()
