# zotool moves on an arranged school: -DZOTOOL=… -DFILE=… -DPIECE=n
# -DFIRST=regex of the first line, -DLINE=the end of a line that must be listed, -DLAST=the last line.
execute_process(COMMAND ${ZOTOOL} moves ${FILE} --piece ${PIECE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zotool moves failed (${rc}): ${err}")
endif()
string(REGEX MATCH "^[^\n]*" first "${out}")
if(NOT first MATCHES "${FIRST}")
  message(FATAL_ERROR "first line '${first}' does not match '${FIRST}'")
endif()
string(FIND "${out}" "${LINE}\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "missing line '${LINE}' in:\n${out}")
endif()
string(REGEX MATCH "[^\n]*\n$" last "${out}")
if(NOT last STREQUAL "${LAST}\n")
  message(FATAL_ERROR "last line '${last}', expected '${LAST}'")
endif()
