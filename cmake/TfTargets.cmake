# tf_add_library(<name> SOURCES ... [DEPS ...])
#   A static library named tf_<name>; headers are included as "<dir>/Header.h"
#   relative to Programma/ (or simulators/).
function(tf_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(tf_${name} STATIC ${ARG_SOURCES})
  target_include_directories(tf_${name} PUBLIC ${PROJECT_SOURCE_DIR}/Programma ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(tf_${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# tf_add_gtest(<name> SOURCES ... [DEPS ...] [GUI] [QT] [GL])
#   One test program tf_<name>_tests, discovered by CTest.
#   GUI: main() creates a QGuiApplication (offscreen), for model code that
#        paints or measures text but links no widgets.
#   QT: main() creates a QApplication (offscreen unless QT_QPA_PLATFORM is set);
#       QTest input is at hand.
#   GL: the tests need an OpenGL context (xcb under Xvfb).
function(tf_add_gtest name)
  cmake_parse_arguments(ARG "GUI;QT;GL" "" "SOURCES;DEPS" ${ARGN})
  set(target tf_${name}_tests)
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} tf_testsupport GTest::gtest)
  if(ARG_QT OR ARG_GL)
    target_link_libraries(${target} PRIVATE tf_testmain_qt Qt6::Test)
  elseif(ARG_GUI)
    target_link_libraries(${target} PRIVATE tf_testmain_gui)
  else()
    target_link_libraries(${target} PRIVATE tf_testmain)
  endif()
  target_compile_definitions(${target} PRIVATE TF_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  if(ARG_GL)
    set(platform "QT_QPA_PLATFORM=xcb")
  else()
    set(platform "QT_QPA_PLATFORM=offscreen")
  endif()
  # One value per property: a list value does not survive the discovery
  # script, which set only the first variable.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "${platform}"
                                  ENVIRONMENT_MODIFICATION "TF_TEST_DATA_DIR=set:${PROJECT_SOURCE_DIR}/tests/data"
                                  TIMEOUT 300)
endfunction()

# tf_add_bench(<name> SOURCES ... [DEPS ...])
function(tf_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(tf_${name}_bench ${ARG_SOURCES})
  target_link_libraries(tf_${name}_bench PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
