# Runs `zotool grid roundtrip` with the text on standard input and checks the result:
# either exit 0 with exactly EXPECT_OUT and a newline on standard output, or exit 1 with
# EXPECT_FAULT on standard error.
#   -DZOTOOL=path -DNAME=case -DOPTS="--kind level ..." -DTEXT=...
#   (-DEXPECT_OUT=... | -DEXPECT_FAULT=...)
separate_arguments(opts UNIX_COMMAND "${OPTS}")
set(input "${CMAKE_CURRENT_BINARY_DIR}/zotool_grid_${NAME}.txt")
file(WRITE "${input}" "${TEXT}")
execute_process(COMMAND "${ZOTOOL}" grid roundtrip ${opts}
  INPUT_FILE "${input}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(err MATCHES "Sanitizer|runtime error")
  message(FATAL_ERROR "zotool crashed:\n${err}")
endif()
if(DEFINED EXPECT_FAULT)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "exit code ${rc}, expected 1\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  string(FIND "${err}" "${EXPECT_FAULT}" at)
  if(at LESS 0)
    message(FATAL_ERROR "standard error lacks ${EXPECT_FAULT}:\n${err}")
  endif()
else()
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "${EXPECT_OUT}\n")
    message(FATAL_ERROR "exit code ${rc}, output:\n${out}\nexpected:\n${EXPECT_OUT}\nstderr:\n${err}")
  endif()
endif()
