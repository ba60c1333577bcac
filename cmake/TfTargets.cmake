include(${CMAKE_CURRENT_LIST_DIR}/TfLayers.cmake)

# Each library is seen by its users through an include root of its own under
# <build>/include/, holding only its folder (or, for a library with a public
# header, only the headers that header reaches). So code can include only the
# headers of the libraries it links, and never a library's internal headers.
set(TF_INCLUDE_STAGE ${CMAKE_BINARY_DIR}/include)

# The kernel's public header: everything else under Programma/kernel is its own.
set(TF_PUBLIC_HEADER_kernel kernel/GeomKernel.h)

# The headers reached from `header` through #include "..." lines, as paths
# relative to `root` (the header itself included). Editing one of them reruns
# CMake, so the set follows the code.
function(tf_public_header_closure root header out)
  set(todo ${header})
  set(seen "")
  while(todo)
    list(POP_FRONT todo h)
    if(h IN_LIST seen OR NOT EXISTS ${root}/${h})
      continue()
    endif()
    list(APPEND seen ${h})
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${root}/${h})
    file(STRINGS ${root}/${h} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    get_filename_component(dir ${h} DIRECTORY)
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
      if(EXISTS ${root}/${dir}/${inc})
        cmake_path(SET rel NORMALIZE "${dir}/${inc}")
        list(APPEND todo ${rel})
      else()
        list(APPEND todo ${inc})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# tf_add_library(<name> SOURCES ... [DEPS ...] [PUBLIC_HEADER <dir/Header.h>])
#   A static library named tf_<name>; headers are included as "<dir>/Header.h"
#   relative to Programma/ (or simulators/, also written "simulators/<dir>/Header.h").
#   PUBLIC_HEADER: users see only the headers this one reaches; the rest of
#   the folder stays internal (its own tests and benchmarks see it too).
#   A model library (see TfLayers.cmake) may not link widgets, ui or app.
function(tf_add_library name)
  cmake_parse_arguments(ARG "" "PUBLIC_HEADER" "SOURCES;DEPS" ${ARGN})
  add_library(tf_${name} STATIC ${ARG_SOURCES})
  if(ARG_DEPS)
    target_link_libraries(tf_${name} PUBLIC ${ARG_DEPS})
  endif()

  tf_folder_of(${CMAKE_CURRENT_SOURCE_DIR} folder include_root)
  if(NOT folder)
    # Outside the library folders: the old shared roots.
    target_include_directories(tf_${name} PUBLIC ${PROJECT_SOURCE_DIR}/Programma ${PROJECT_SOURCE_DIR})
    return()
  endif()
  tf_layer_of(${folder} layer)
  if(name MATCHES "(^|_)gui$")
    set(layer gui)
  endif()
  set_target_properties(tf_${name} PROPERTIES TF_FOLDER ${folder} TF_LAYER ${layer})
  if(layer STREQUAL "model" OR layer STREQUAL "core" OR layer STREQUAL "kernel")
    foreach(dep ${ARG_DEPS})
      if(dep MATCHES "^Qt6::(Widgets|OpenGLWidgets|PrintSupport)$" OR dep MATCHES "^tf_(ui|app)$"
         OR dep MATCHES "_gui$")
        message(FATAL_ERROR "tf_${name} (${folder}) is a ${layer} library and may not link ${dep}")
      endif()
    endforeach()
  endif()

  # The path under which users write the folder: "core", "drawing/gui",
  # "simulators/common".
  file(RELATIVE_PATH rel ${include_root} ${CMAKE_CURRENT_SOURCE_DIR})
  set(stage ${TF_INCLUDE_STAGE}/tf_${name})
  file(REMOVE_RECURSE ${stage} ${stage}_internal)
  get_filename_component(parent ${stage}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})

  if(NOT ARG_PUBLIC_HEADER AND DEFINED TF_PUBLIC_HEADER_${name})
    set(ARG_PUBLIC_HEADER ${TF_PUBLIC_HEADER_${name}})
  endif()
  if(ARG_PUBLIC_HEADER)
    tf_public_header_closure(${include_root} ${ARG_PUBLIC_HEADER} public)
    foreach(h ${public})
      get_filename_component(d ${stage}/${h} DIRECTORY)
      file(MAKE_DIRECTORY ${d})
      file(CREATE_LINK ${include_root}/${h} ${stage}/${h} SYMBOLIC)
    endforeach()
    get_filename_component(iparent ${stage}_internal/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${iparent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${stage}_internal/${rel} SYMBOLIC)
    target_include_directories(tf_${name} PRIVATE ${stage}_internal INTERFACE ${stage})
    set_target_properties(tf_${name} PROPERTIES TF_INTERNAL_INCLUDE ${stage}_internal)
  else()
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${stage}/${rel} SYMBOLIC)
    if(rel MATCHES "^simulators/(.+)$")
      # Simulator headers also as "common/Header.h".
      get_filename_component(short ${stage}/${CMAKE_MATCH_1} DIRECTORY)
      file(MAKE_DIRECTORY ${short})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${stage}/${CMAKE_MATCH_1} SYMBOLIC)
    endif()
    target_include_directories(tf_${name} PUBLIC ${stage})
  endif()
endfunction()

# A test or benchmark program named after a library (kernel, kernelgeos for
# tf_kernel) sees that library's internal headers.
function(tf_grant_internal_headers target name)
  foreach(dep ${ARGN})
    if(TARGET ${dep} AND dep MATCHES "^tf_(.+)$")
      set(lib ${CMAKE_MATCH_1})
      get_target_property(internal ${dep} TF_INTERNAL_INCLUDE)
      string(FIND "${name}" "${lib}" at)
      if(internal AND at EQUAL 0)
        target_include_directories(${target} BEFORE PRIVATE ${internal})
      endif()
    endif()
  endforeach()
endfunction()

# Debug information of a test or benchmark program (TF_LEAN_TEST_DEBUG_INFO).
function(tf_test_program_debug_info target)
  if(TF_LEAN_TEST_DEBUG_INFO)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
  endif()
endfunction()

# tf_add_gtest(<name> SOURCES ... [DEPS ...] [GUI] [QT] [GL] [LOCK <resource>])
#   One test program tf_<name>_tests, discovered by CTest.
#   GUI: main() creates a QGuiApplication (offscreen), for model code that
#        paints or measures text but links no widgets.
#   QT: main() creates a QApplication (offscreen unless QT_QPA_PLATFORM is set);
#       QTest input is at hand.
#   GL: the tests need an OpenGL context (xcb under Xvfb).
#   LOCK: CTest never runs two tests holding the same resource at once
#         (a process-wide name such as a simulator's hand-over segment).
#   SCREEN: WxH of the offscreen screen (its default is 800x800), for
#           windows that size themselves to the user's desktop.
#   The tests named after a kernel, core or model library use the plain or
#   the GUI main: no widgets.
function(tf_add_gtest name)
  cmake_parse_arguments(ARG "GUI;QT;GL" "LOCK;SCREEN" "SOURCES;DEPS" ${ARGN})
  set(target tf_${name}_tests)
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} tf_testsupport GTest::gtest)
  set_property(GLOBAL APPEND PROPERTY TF_TEST_TARGETS ${target})
  tf_grant_internal_headers(${target} ${name} ${ARG_DEPS})
  tf_test_program_debug_info(${target})
  if(ARG_QT OR ARG_GL)
    if(TARGET tf_${name})
      get_target_property(layer tf_${name} TF_LAYER)
      if(layer STREQUAL "model" OR layer STREQUAL "core" OR layer STREQUAL "kernel")
        message(FATAL_ERROR "${target} tests the ${layer} library tf_${name}: use the GUI keyword, not QT or GL")
      endif()
    endif()
    target_link_libraries(${target} PRIVATE tf_testmain_qt Qt6::Test)
  elseif(ARG_GUI)
    target_link_libraries(${target} PRIVATE tf_testmain_gui)
  else()
    target_link_libraries(${target} PRIVATE tf_testmain)
  endif()
  target_compile_definitions(${target} PRIVATE TF_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  if(ARG_GL)
    set(platform "QT_QPA_PLATFORM=xcb")
  elseif(ARG_SCREEN)
    string(REPLACE "x" ";" screen_size ${ARG_SCREEN})
    list(GET screen_size 0 screen_width)
    list(GET screen_size 1 screen_height)
    set(screen_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_screen.json)
    file(WRITE ${screen_file}
         "{\"screens\": [{\"name\": \"Desktop\", \"x\": 0, \"y\": 0, \"width\": ${screen_width}, "
         "\"height\": ${screen_height}, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
    set(platform "QT_QPA_PLATFORM=offscreen:configfile=${screen_file}")
  else()
    set(platform "QT_QPA_PLATFORM=offscreen")
  endif()
  # One value per property: a list value does not survive the discovery
  # script, which set only the first variable.
  set(lock "")
  if(ARG_LOCK)
    set(lock RESOURCE_LOCK ${ARG_LOCK})
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "${platform}"
                                  ENVIRONMENT_MODIFICATION "TF_TEST_DATA_DIR=set:${PROJECT_SOURCE_DIR}/tests/data"
                                  TIMEOUT 300 ${lock})
endfunction()

# tf_add_bench(<name> SOURCES ... [DEPS ...])
function(tf_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(tf_${name}_bench ${ARG_SOURCES})
  target_link_libraries(tf_${name}_bench PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  tf_grant_internal_headers(tf_${name}_bench ${name} ${ARG_DEPS})
  tf_test_program_debug_info(tf_${name}_bench)
endfunction()

# Unity builds (CMAKE_UNITY_BUILD): every target built from several C++ files
# batches them in groups chosen by scripts/unity_groups.py, so that no two
# files of a group keep a name of their own that the other declares too.
# Call once, after every target exists. Editing any file it read reruns CMake,
# so the groups follow the code.
function(tf_unity_groups)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  set(size 8)
  if(CMAKE_UNITY_BUILD_BATCH_SIZE)
    set(size ${CMAKE_UNITY_BUILD_BATCH_SIZE})
  endif()
  set(list "")
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      set_property(TARGET ${target} PROPERTY UNITY_BUILD_MODE GROUP)
      get_target_property(sources ${target} SOURCES)
      get_target_property(source_dir ${target} SOURCE_DIR)
      foreach(src ${sources})
        if(NOT src MATCHES "\\$<")
          cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
          string(APPEND list "${target} ${path}\n")
        endif()
      endforeach()
    endforeach()
  endwhile()
  file(WRITE ${CMAKE_BINARY_DIR}/unity_sources.txt "${list}")
  execute_process(COMMAND ${TF_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/unity_groups.py ${size}
                          ${CMAKE_BINARY_DIR}/unity_sources.txt
                  OUTPUT_VARIABLE groups COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" groups "${groups}")
  set(read ${PROJECT_SOURCE_DIR}/scripts/unity_groups.py)
  foreach(entry ${groups})
    if(entry MATCHES "^read (.+)$")
      list(APPEND read ${CMAKE_MATCH_1})
    elseif(entry MATCHES "^([^ ]+) ([0-9]+) (.+)$")
      set_source_files_properties(${CMAKE_MATCH_3} TARGET_DIRECTORY ${CMAKE_MATCH_1}
                                  PROPERTIES UNITY_GROUP ${CMAKE_MATCH_1}_${CMAKE_MATCH_2})
    endif()
  endforeach()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${read})
endfunction()
