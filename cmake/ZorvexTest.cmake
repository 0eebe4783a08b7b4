# zorvex_add_test(<name> SOURCES <files...> LIBS <targets...>)
# Each test class compiles into an object library of its own name, so its folder can still give
# it definitions, include folders and dependencies. The classes of one folder link into one
# program, zorvex_tests_<folder>, that runs the class its first argument names: one link per
# folder instead of one per class. CTest runs each class on its own, under its own name.
function(zorvex_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  set(runner zorvex_tests_${folder})
  if(NOT TARGET ${runner})
    configure_file("${CMAKE_SOURCE_DIR}/cmake/test_runner_main.cpp.in"
                   "${CMAKE_CURRENT_BINARY_DIR}/${runner}_main.cpp.in" @ONLY)
    file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${runner}_main.cpp"
                  INPUT "${CMAKE_CURRENT_BINARY_DIR}/${runner}_main.cpp.in")
    add_executable(${runner} "${CMAKE_CURRENT_BINARY_DIR}/${runner}_main.cpp")
    target_link_libraries(${runner} PRIVATE zorvex_testsupport Qt6::Test)
  endif()
  add_library(${name} OBJECT ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} zorvex_testsupport Qt6::Test)
  # The class's own main() becomes the entry the folder's program calls by name.
  target_compile_definitions(${name} PRIVATE main=zorvex_test_main_${name})
  target_link_libraries(${runner} PRIVATE ${name})
  set_property(TARGET ${runner} APPEND PROPERTY ZORVEX_TEST_CLASSES ${name})
  add_test(NAME ${name} COMMAND ${runner} ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZORVEX_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    TIMEOUT 600
    # A case that could not run because the private CUPS or the throwaway PostgreSQL was missing
    # counts as skipped, so the summary never calls an unprinted page passed.
    SKIP_REGULAR_EXPRESSION "SKIP   : [^\n]*(no CUPS daemon|no PostgreSQL server)")
endfunction()
