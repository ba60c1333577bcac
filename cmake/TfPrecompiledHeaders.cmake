# Precompiled headers (TF_PRECOMPILED_HEADERS, preset ci): in a cold build
# most of a file's compile time is parsing the standard library, GoogleTest
# and Qt headers, again in every unity batch and every file that builds
# alone. Each target of enough translation units parses them once instead.
# The dev build keeps them off, so it still finds a file that forgets one of
# its includes.

# The standard headers most files include, then those of what a target links.
set(TF_PCH_STD <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <functional>
               <map> <memory> <numbers> <string> <string_view> <utility> <vector>)
set(TF_PCH_QT_GUI <QString> <QImage> <QPainter>)
set(TF_PCH_QT_WIDGETS <QWidget> <QDialog> <QApplication> <QPushButton> <QLabel> <QComboBox> <QCheckBox>
                      <QLineEdit>)

# Whether `target` sees the usage requirements (include folders) of `dep`.
function(tf_target_reaches target dep out)
  set(todo ${target})
  set(seen "")
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    if(t STREQUAL dep)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${t})
      continue()
    endif()
    if(t STREQUAL target)
      get_target_property(links ${t} LINK_LIBRARIES)
    else()
      get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
    endif()
    foreach(lib ${links})
      if(lib AND NOT lib MATCHES "\\$<")
        list(APPEND todo ${lib})
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# tf_precompile_headers(<target> <translation units> <sources that name Qt's keywords>...)
#   Called by tf_unity_groups for every target. Files that name something
#   after one of Qt's keyword macros parse without Qt's headers.
#   Only targets of enough translation units: clang's header (the sanitizer
#   builds) takes about two files' worth of time to make and halves each test
#   file's compile; gcc's takes four to ten (at -g1 it is 100-170 MB, and
#   every file that loads it faults it in) and saves a fifth of a file.
function(tf_precompile_headers target units)
  set(least 3)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(least 10)
  endif()
  if(NOT TF_PRECOMPILED_HEADERS OR units LESS least)
    return()
  endif()
  set(headers ${TF_PCH_STD})
  tf_target_reaches(${target} GTest::gtest gtest)
  if(gtest)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  tf_target_reaches(${target} benchmark::benchmark bench)
  if(bench)
    list(APPEND headers <benchmark/benchmark.h>)
  endif()
  tf_target_reaches(${target} Qt6::Gui gui)
  tf_target_reaches(${target} Qt6::Widgets widgets)
  if(gui OR widgets)
    list(APPEND headers ${TF_PCH_QT_GUI})
    if(ARGN)
      set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endif()
  if(widgets)
    list(APPEND headers ${TF_PCH_QT_WIDGETS})
  endif()
  list(TRANSFORM headers PREPEND "$<$<COMPILE_LANGUAGE:CXX>:")
  list(TRANSFORM headers APPEND ">")
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
