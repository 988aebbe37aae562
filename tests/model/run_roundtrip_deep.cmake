# A whole task document with one member nesting 200,000 arrays: `zotool roundtrip` refuses
# it with exit 1 and one line naming the nesting, instead of overflowing the stack.
#   -DZOTOOL=path -DDOC=path of a good document -DDIR=path
string(REPEAT "[" 200000 open)
string(REPEAT "]" 200000 close)
file(READ "${DOC}" text)
string(REGEX REPLACE "^{" "{\"Deep\": ${open}${close}," text "${text}")
set(IN "${DIR}/deep.json")
set(OUT "${DIR}/deep-out.json")
file(WRITE "${IN}" "${text}")
set(EXPECT_EXIT 1)
include(${CMAKE_CURRENT_LIST_DIR}/run_roundtrip.cmake)
if(NOT err MATCHES "嵌套超过 64 层")
  message(FATAL_ERROR "the refusal does not name the nesting:\n${err}")
endif()
