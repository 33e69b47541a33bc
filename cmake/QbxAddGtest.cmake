# qbx_add_gtest: one GoogleTest program and the ctest entries of its tests.
#
#   qbx_add_gtest(NAME <target>
#                 SOURCES <file>...
#                 [LIBS <library>...]          linked PRIVATE
#                 [DEFINITIONS <NAME=value>...] compile definitions, PRIVATE
#                 [DEPENDS <target>...]        built before the tests run
#                 [PROPERTIES <name> <value>...] set on every discovered test
#                 [GUI]                        windows test: the offscreen main of
#                                              platform/testing, tests listed at test time
#                 [DISCOVERY_MODE POST_BUILD|PRE_TEST]
#                 [PRETTY_VALUES])             parameter values printed in test names
#
# A plain test program links GoogleTest's own main and is listed when it is
# built; a windows test links qbx_gui_test_main and is listed when ctest runs,
# so the build never opens a window. Test names carry the parameter index, not
# its printed value, unless PRETTY_VALUES is given.
function(qbx_add_gtest)
  cmake_parse_arguments(PARSE_ARGV 0 arg "GUI;PRETTY_VALUES" "NAME;DISCOVERY_MODE"
                        "SOURCES;LIBS;DEFINITIONS;DEPENDS;PROPERTIES")
  if(NOT arg_NAME OR NOT arg_SOURCES)
    message(FATAL_ERROR "qbx_add_gtest needs NAME and SOURCES")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "qbx_add_gtest(${arg_NAME}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()

  add_executable(${arg_NAME} ${arg_SOURCES})
  if(arg_GUI)
    set(main qbx_gui_test_main)
    set(mode PRE_TEST)
  else()
    set(main GTest::gtest_main)
    set(mode POST_BUILD)
  endif()
  if(arg_DISCOVERY_MODE)
    set(mode ${arg_DISCOVERY_MODE})
  endif()
  target_link_libraries(${arg_NAME} PRIVATE ${arg_LIBS} ${main})
  if(arg_DEFINITIONS)
    target_compile_definitions(${arg_NAME} PRIVATE ${arg_DEFINITIONS})
  endif()
  if(arg_DEPENDS)
    add_dependencies(${arg_NAME} ${arg_DEPENDS})
  endif()

  set(discover_options DISCOVERY_MODE ${mode})
  if(NOT arg_PRETTY_VALUES)
    list(APPEND discover_options NO_PRETTY_VALUES)
  endif()
  if(arg_PROPERTIES)
    list(APPEND discover_options PROPERTIES ${arg_PROPERTIES})
  endif()
  gtest_discover_tests(${arg_NAME} ${discover_options})
endfunction()
