# What keeps a cold build cheap on a small machine: unity builds, precompiled headers
# shared between targets, and gtest discovery when the tests run rather than at build time.
# Include before the first target; call zo_precompile_all() once every target exists.

# Unity builds join a target's sources a batch at a time. Switch off (-DZO_UNITY=OFF) to
# find which file a clash comes from; file-local names must stay unique within a target.
option(ZO_UNITY "Compile each target's sources in batches (unity build)" ON)
set(ZO_UNITY_BATCH 16 CACHE STRING "Sources per unity batch")
set(CMAKE_UNITY_BUILD ${ZO_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${ZO_UNITY_BATCH})

option(ZO_PCH "Precompile the heavy, stable headers (Qt, the JSON library, GoogleTest)" ON)

# With -DZO_TEST_EACH=ON (one CTest test per GoogleTest test), running every sanitized
# test program at build time to list its tests would cost build time; ctest lists them when
# it starts instead.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# ccache reuses objects built with a precompiled header only when told the header's
# timestamps and the __DATE__/__TIME__ macros may be ignored.
if(CCACHE_PROGRAM AND ZO_PCH)
  set(CMAKE_CXX_COMPILER_LAUNCHER
    ${CMAKE_COMMAND} -E env "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
    ${CCACHE_PROGRAM})
endif()

set(ZO_PCH_CORE
  <algorithm> <array> <cstdint> <functional> <map> <memory> <optional> <set> <string>
  <unordered_map> <utility> <vector>
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QString> <QStringList>
  <nlohmann/json.hpp>)
set(ZO_PCH_UI
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QGroupBox>
  <QHBoxLayout> <QHeaderView> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QMouseEvent>
  <QPainter> <QPushButton> <QRadioButton> <QTabWidget> <QToolButton> <QTreeWidget>
  <QVBoxLayout> <QWidget>)
set(ZO_PCH_TEST <gtest/gtest.h> <QTemporaryDir>)

# One precompiled header per kind of target, each built once in a small object library
# and reused by every target of that kind (same flags, so GCC accepts it).
function(zo_pch_owner name)
  file(WRITE ${CMAKE_BINARY_DIR}/pch/${name}.cpp "// Owns the precompiled header ${name}.\n")
  add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()

# The kind of a target, from what it links directly: "test_ui", "test", "ui" or "core".
function(zo_pch_kind target out)
  get_target_property(libs ${target} LINK_LIBRARIES)
  set(test OFF)
  set(ui OFF)
  foreach(lib IN LISTS libs)
    if(lib MATCHES "^GTest::|^zo_ui_test_main$")
      set(test ON)
    endif()
    if(lib MATCHES "^(zo_ui|zo_ui_test_main|Qt6::Widgets)$")
      set(ui ON)
    endif()
  endforeach()
  if(test AND ui)
    set(${out} test_ui PARENT_SCOPE)
  elseif(test)
    set(${out} test PARENT_SCOPE)
  elseif(ui)
    set(${out} ui PARENT_SCOPE)
  else()
    set(${out} core PARENT_SCOPE)
  endif()
endfunction()

function(zo_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    zo_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives every C++ target of ours the precompiled header of its kind.
function(zo_precompile_all)
  if(NOT ZO_PCH)
    return()
  endif()
  zo_pch_owner(zo_pch_core zo_settings Qt6::Core nlohmann_json::nlohmann_json)
  target_precompile_headers(zo_pch_core PRIVATE ${ZO_PCH_CORE})
  # Widgets only: GCC refuses a header built with a Qt module's macro that a user lacks.
  zo_pch_owner(zo_pch_ui zo_settings Qt6::Core Qt6::Widgets nlohmann_json::nlohmann_json)
  target_precompile_headers(zo_pch_ui PRIVATE ${ZO_PCH_CORE} ${ZO_PCH_UI})
  set(pch_kinds core ui)
  if(TARGET GTest::gtest)
    zo_pch_owner(zo_pch_test zo_settings Qt6::Core nlohmann_json::nlohmann_json GTest::gtest)
    target_precompile_headers(zo_pch_test PRIVATE ${ZO_PCH_CORE} ${ZO_PCH_TEST})
    # No QTest: Qt's test module defines its build folder per target, which would void the
    # header for every other target.
    zo_pch_owner(zo_pch_test_ui zo_settings Qt6::Core Qt6::Widgets nlohmann_json::nlohmann_json
      GTest::gtest)
    target_precompile_headers(zo_pch_test_ui PRIVATE ${ZO_PCH_CORE} ${ZO_PCH_UI} ${ZO_PCH_TEST})
    list(APPEND pch_kinds test test_ui)
  endif()
  zo_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       OR target MATCHES "^zo_pch_")
      continue()
    endif()
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(NOT libs MATCHES "(^|;)zo_")
      continue()  # not ours (Qt's resource objects): other flags, so no shared header
    endif()
    zo_pch_kind(${target} kind)
    if(kind IN_LIST pch_kinds)
      target_precompile_headers(${target} REUSE_FROM zo_pch_${kind})
    endif()
  endforeach()
endfunction()
