# With MODE "twice": runs `zotool arrange` twice with one seed and checks that both runs
# end with the same placements and the same last line. With MODE "verify": one run
# checked move by move must pass.
#   -DZOTOOL=path -DFILE=task file -DDIR=output folder -DMODE=twice|verify
if(MODE STREQUAL "verify")
  execute_process(COMMAND "${ZOTOOL}" arrange "${FILE}" --seed 3 --passes 2 --verify
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR err MATCHES "Sanitizer|runtime error")
    message(FATAL_ERROR "--verify: exit code ${rc}\n${out}\n${err}")
  endif()
  return()
endif()
foreach(i 1 2)
  execute_process(COMMAND "${ZOTOOL}" arrange "${FILE}" --seed 7 --passes 30 -o "${DIR}/arranged${i}.json"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out${i} ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR err MATCHES "Sanitizer|runtime error")
    message(FATAL_ERROR "run ${i}: exit code ${rc}\n${out${i}}\n${err}")
  endif()
  if(NOT out${i} MATCHES "^placed=[0-9]+ waiting=[0-9]+ passes=[0-9]+ moves=[0-9]+ 好=[-0-9.]+ 矬=[-0-9.]+ 错=[-0-9.]+ seconds=[0-9.]+\n$")
    message(FATAL_ERROR "run ${i}: unexpected output:\n${out${i}}")
  endif()
  string(REGEX REPLACE " seconds=.*" "" line${i} "${out${i}}")
endforeach()
file(READ "${DIR}/arranged1.json" a)
file(READ "${DIR}/arranged2.json" b)
if(NOT a STREQUAL b OR NOT line1 STREQUAL line2)
  message(FATAL_ERROR "two runs with one seed differ:\n${out1}${out2}")
endif()
