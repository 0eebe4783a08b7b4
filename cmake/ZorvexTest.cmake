# zorvex_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One executable per test class, run headless by CTest.
function(zorvex_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zorvex_testsupport Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZORVEX_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    TIMEOUT 600
    # A case that could not run because the private CUPS or the throwaway PostgreSQL was missing
    # counts as skipped, so the summary never calls an unprinted page passed.
    SKIP_REGULAR_EXPRESSION "SKIP   : [^\n]*(no CUPS daemon|no PostgreSQL server)")
endfunction()
