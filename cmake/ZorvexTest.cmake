# zorvex_add_test(<name> SOURCES <files...> LIBS <targets...>)
# Each test class compiles into an object library of its own name, so its folder can still give
# it definitions, include folders and dependencies. The classes of one folder link into one
# program, zorvex_tests_<folder>, that runs the class its first argument names (the file's main()
# registers itself under the file's name: tests/support/test_main.h): one link per folder instead
# of one per class. CTest runs each class on its own, under its own name. Qt's headers and
# test_main.h are precompiled once per folder.
function(zorvex_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  set(runner zorvex_tests_${folder})
  if(NOT TARGET ${runner})
    add_library(${runner}_pch OBJECT "${CMAKE_SOURCE_DIR}/tests/support/precompiled.cpp")
    target_link_libraries(${runner}_pch PRIVATE zorvex_testsupport)
    target_precompile_headers(${runner}_pch PRIVATE <QtTest> <QtWidgets> <QtSql> "${CMAKE_SOURCE_DIR}/tests/support/test_main.h")
    add_executable(${runner} "${CMAKE_SOURCE_DIR}/tests/support/test_runner_main.cpp")
    target_link_libraries(${runner} PRIVATE zorvex_testsupport)
    target_precompile_headers(${runner} REUSE_FROM ${runner}_pch)
  endif()
  add_library(${name} OBJECT ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} zorvex_testsupport)
  target_precompile_headers(${name} REUSE_FROM ${runner}_pch)
  # A header left out of the precompiled one (different flags) is said, not silently slow.
  target_compile_options(${name} PRIVATE -Winvalid-pch)
  target_link_libraries(${runner} PRIVATE ${name})
  add_test(NAME ${name} COMMAND ${runner} ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZORVEX_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    TIMEOUT 600
    # A case that could not run because the private CUPS or the throwaway PostgreSQL was missing
    # counts as skipped, so the summary never calls an unprinted page passed.
    SKIP_REGULAR_EXPRESSION "SKIP   : [^\n]*(no CUPS daemon|no PostgreSQL server)")
endfunction()
