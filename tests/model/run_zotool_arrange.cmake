# zotool arrange end to end, on a task file or on a school generated first.
# MODE "twice": two runs with one seed end with the same placements and the same last line.
# MODE "verify": a run checked move by move passes, and saves what the same run unchecked
# saves (the check reads the trees where the run reads them, changing none).
# MODE "fold": the run whose move trees fold between tries and the same run never folding
# them save the same document, byte for byte, and end with the same last line; the first
# folded trees and the second none, as their folds= lines say.
# MODE "passes": a pass limit below 1 other than -1 is refused, as the help says, and a
# limit of 1 makes one pass.
#   -DZOTOOL=path -DDIR=output folder -DNAME=prefix of the files written there
#   -DMODE=twice|verify|fold|passes -DFILE=task file, or -DGEN="zotool gen's arguments"
#   [-DSEED=S] [-DPASSES=N]
if(NOT SEED)
  set(SEED 3)
endif()
if(NOT PASSES)
  set(PASSES 2)
endif()
if(GEN)
  set(FILE "${DIR}/${NAME}-school.json")
  separate_arguments(GEN UNIX_COMMAND "${GEN}")
  execute_process(COMMAND "${ZOTOOL}" gen ${GEN} "${FILE}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "zotool gen ${GEN}: exit code ${rc}\n${out}\n${err}")
  endif()
endif()

# Runs zotool arrange with the options given, writing ${NAME}-${tag}.json; line_${tag} is
# its last line without the time, folds_${tag} the trees it folded.
function(arrange tag)
  execute_process(COMMAND "${ZOTOOL}" arrange "${FILE}" --seed ${SEED} --passes ${PASSES} ${ARGN}
                          -o "${DIR}/${NAME}-${tag}.json"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR err MATCHES "Sanitizer|runtime error")
    message(FATAL_ERROR "${tag} run (${ARGN}): exit code ${rc}\n${out}\n${err}")
  endif()
  if(NOT out MATCHES "^folds=([0-9]+)\nplaced=[0-9]+ waiting=[0-9]+ passes=[0-9]+ moves=[0-9]+ 好=[-0-9.]+ 矬=[-0-9.]+ 错=[-0-9.]+ seconds=[0-9.]+\n$")
    message(FATAL_ERROR "${tag} run: unexpected output:\n${out}")
  endif()
  set(folds_${tag} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  string(REGEX REPLACE "^folds=[0-9]+\n" "" line "${out}")
  string(REGEX REPLACE " seconds=.*" "" line "${line}")
  set(line_${tag} "${line}" PARENT_SCOPE)
endfunction()

# The lines of a text as a list; semicolons and brackets, which a list would take for its
# own, stand in for themselves.
function(lines text out)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Fails unless the two runs saved the same bytes and ended alike; names the first line
# where the documents differ.
function(expect_same a b what)
  file(READ "${DIR}/${NAME}-${a}.json" ta)
  file(READ "${DIR}/${NAME}-${b}.json" tb)
  if(ta STREQUAL tb AND line_${a} STREQUAL line_${b})
    return()
  endif()
  set(first "")
  if(NOT ta STREQUAL tb)
    lines("${ta}" la)
    lines("${tb}" lb)
    list(LENGTH la na)
    list(LENGTH lb nb)
    set(i 0)
    while(i LESS na AND i LESS nb)
      list(GET la ${i} x)
      list(GET lb ${i} y)
      if(NOT x STREQUAL y)
        break()
      endif()
      math(EXPR i "${i} + 1")
    endwhile()
    math(EXPR at "${i} + 1")
    set(x "(end of file)")
    set(y "(end of file)")
    if(i LESS na)
      list(GET la ${i} x)
    endif()
    if(i LESS nb)
      list(GET lb ${i} y)
    endif()
    foreach(v x y)
      string(REPLACE "<semicolon>" ";" ${v} "${${v}}")
      string(REPLACE "<open>" "[" ${v} "${${v}}")
      string(REPLACE "<close>" "]" ${v} "${${v}}")
    endforeach()
    set(first "documents differ first at line ${at}:\n  ${a}: ${x}\n  ${b}: ${y}\n")
  endif()
  message(FATAL_ERROR "${what}:\n  ${a}: ${line_${a}}\n  ${b}: ${line_${b}}\n${first}")
endfunction()

if(MODE STREQUAL "passes")
  execute_process(COMMAND "${ZOTOOL}" --help OUTPUT_VARIABLE help)
  if(NOT help MATCHES "at most N passes \\(N >= 1, 30 unless given; -1: until a\n *pass moves nothing\\)"
     OR NOT help MATCHES "--never-fold")
    message(FATAL_ERROR "zotool --help does not say what --passes takes, or lacks --never-fold:\n${help}")
  endif()
  foreach(bad 0 -2 x)
    file(REMOVE "${DIR}/${NAME}-refused.json")
    execute_process(COMMAND "${ZOTOOL}" arrange "${FILE}" --passes ${bad} -o "${DIR}/${NAME}-refused.json"
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 1 OR NOT out STREQUAL ""
       OR NOT err STREQUAL "zotool arrange: --passes 须为正整数（轮数上限）或 -1（不限轮数，直到一轮不再移动）\n"
       OR EXISTS "${DIR}/${NAME}-refused.json")
      message(FATAL_ERROR "--passes ${bad} not refused as the help says (exit ${rc}):\n${out}\n${err}")
    endif()
  endforeach()
  set(PASSES 1)
  arrange(one)
  if(NOT line_one MATCHES " passes=1 ")
    message(FATAL_ERROR "--passes 1: ${line_one}")
  endif()
elseif(MODE STREQUAL "verify")
  arrange(verified --verify)
  arrange(unchecked)
  expect_same(verified unchecked "the run under --verify differs from the same run unchecked")
elseif(MODE STREQUAL "fold")
  arrange(folding)
  arrange(never-folded --never-fold)
  # Else the comparison would hold between two runs that fold alike, or that never fold.
  if(NOT "${folds_never-folded}" EQUAL 0 OR NOT "${folds_folding}" GREATER 0)
    message(FATAL_ERROR "the run under --never-fold folded ${folds_never-folded} trees, the folding run ${folds_folding}")
  endif()
  expect_same(folding never-folded "folding the move trees changed the arrangement")
else()
  arrange(run1)
  arrange(run2)
  expect_same(run1 run2 "two runs with one seed differ")
endif()
