# `zotool new` refuses a wizard model whose task could not be saved and opened again, or
# whose day labels the document would not give back, before the task is built: exit 1,
# one line giving the reason the model check names, and no file written. Each case
# changes one thing of the good model.
#   -DZOTOOL=path -DNTKO=path of a good model -DDIR=path
file(READ "${NTKO}" good)
# More custom teacher groups than a task holds: 32,769, 99 teachers of 331 each (text built
# block by block, as appending to one long text is slow in CMake).
set(teachers "")
foreach(t RANGE 1 99)
  set(block "")
  foreach(i RANGE 1 331)
    string(APPEND block ",\"组${t}x${i}\"")
  endforeach()
  string(SUBSTRING "${block}" 1 -1 block)
  string(APPEND teachers ",{\"Name\": \"师${t}\", \"GroupsCustom\": [${block}]}")
endforeach()
string(SUBSTRING "${teachers}" 1 -1 teachers)
# name | JSON path ("/"-separated) | value as JSON | what the refusal says
set(cases
  "comma-in-id|Days/1/ID|\"2,3\"|第2天的单字标识不能包含分隔符“,”！"
  "comma-in-title|Days/4/Title|\"周五,周六\"|第5天的日次名称不能包含分隔符“,”！"
  "blank-title|Days/0/Title|\"\"|第1天的日次名称不能为空！"
  "no-morning|Periods|[0, 0, 4, 3]|上半天和下半天都须有课节"
  "teacher-groups|Teachers|[${teachers}]|教师组（.+）共 [0-9]+ 个，超过一个任务能保存的 32767 个"
)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" fields "${c}")
  list(GET fields 0 name)
  list(GET fields 1 path)
  list(GET fields 2 value)
  list(GET fields 3 says)
  string(REPLACE "/" ";" path "${path}")
  string(JSON model SET "${good}" ${path} "${value}")
  set(in "${DIR}/refused-${name}.json")
  set(out "${DIR}/refused-${name}.jsz")
  file(WRITE "${in}" "${model}")
  file(REMOVE "${out}")
  execute_process(COMMAND "${ZOTOOL}" new "${in}" "${out}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE err)
  set(written NO)
  if(EXISTS "${out}")
    set(written YES)
  endif()
  if(NOT rc EQUAL 1 OR written OR NOT err MATCHES "^zotool new: “[^\n]+”：${says}[^\n]*\n$")
    message(SEND_ERROR "${name}: not refused as expected (exit ${rc}, file written: ${written}):\n${err}")
  endif()
  file(REMOVE "${in}" "${out}")
endforeach()
