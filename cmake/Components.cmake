# How a folder declares what it builds. See docs/conventions.md for examples.
#
# A target sees only the headers of what it links. Its own public headers are those under its folder's
# include/, or, in the suite, those under the top-level include/<target>/.

include(GoogleTest)

# Every .cpp below the current folder, but for tests, benchmarks and fuzzers.
function(_tamrel_own_sources out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
  list(FILTER sources EXCLUDE REGEX "(^|/)(tests|testing|bench|fuzz)/")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(_tamrel_publish_headers target scope name)
  if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${target} ${scope} ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/include/${name})
    # A view that holds this one folder, so that its neighbours stay out of sight.
    set(view ${PROJECT_BINARY_DIR}/include/${name})
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/include/${name} ${view}/${name} SYMBOLIC)
    target_include_directories(${target} ${scope} ${view})
  endif()
endfunction()

function(_tamrel_output_to target folder)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder}
                                             LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder})
endfunction()

# tamrel_headers(<name> [LINKS ...]): headers without code, such as a protocol that plug-ins share.
function(tamrel_headers name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS")
  add_library(${name} INTERFACE)
  _tamrel_publish_headers(${name} INTERFACE ${name})
  target_link_libraries(${name} INTERFACE ${arg_LINKS})
endfunction()

# tamrel_deliverable(<name> LIBRARY|PLUGIN|PROGRAM|STATIC [FILE <file name>] [SOURCES ...]
#                    [LINKS ...] [PUBLIC_LINKS ...])
#
# Builds the folder's sources, unless SOURCES are named. Only what is marked TAMREL_EXPORT or TAMREL_API
# is exported. PUBLIC_LINKS are those that the public headers include. STATIC is for code that several
# deliverables build in. The compiled code is also the target <name>_objects, for tests of internals.
function(tamrel_deliverable name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "LIBRARY;PLUGIN;PROGRAM;STATIC" "FILE" "SOURCES;LINKS;PUBLIC_LINKS")
  if(NOT arg_SOURCES)
    _tamrel_own_sources(arg_SOURCES)
  endif()
  set(objects ${name}_objects)
  add_library(${objects} OBJECT ${arg_SOURCES})
  target_include_directories(${objects} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${objects} PUBLIC ${arg_LINKS} ${arg_PUBLIC_LINKS})
  _tamrel_publish_headers(${objects} PUBLIC ${name})

  if(arg_PROGRAM)
    add_executable(${name} $<TARGET_OBJECTS:${objects}>)
  elseif(arg_PLUGIN)
    add_library(${name} MODULE $<TARGET_OBJECTS:${objects}>)
  elseif(arg_STATIC)
    add_library(${name} STATIC $<TARGET_OBJECTS:${objects}>)
  else()
    add_library(${name} SHARED $<TARGET_OBJECTS:${objects}>)
  endif()
  target_link_libraries(${name} PRIVATE ${arg_LINKS} PUBLIC ${arg_PUBLIC_LINKS})
  _tamrel_publish_headers(${name} INTERFACE ${name})
  if(arg_FILE)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${arg_FILE} PREFIX "" SUFFIX "")
  endif()
  if(arg_STATIC)
    return()
  endif()
  if(NOT TAMREL_FUZZ)
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION ${TAMREL_INSTALL_ROOT}/bin
                          LIBRARY DESTINATION ${TAMREL_INSTALL_ROOT}/lib)
  add_dependencies(product ${name})
endfunction()

# tamrel_tests([NAME <label>] [SOURCES ...] [LINKS ...] [NEEDS ...])
#
# Builds tests/*.cpp into <label>_tests, under the ctest label of the folder's name. Link the deliverable
# to test its exports, or its _objects to reach inside. NEEDS are the plug-ins, programs and fixtures
# that the tests load or start.
function(tamrel_tests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "SOURCES;LINKS;NEEDS")
  if(NOT arg_NAME)
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME arg_NAME)
  endif()
  if(NOT arg_SOURCES)
    file(GLOB arg_SOURCES CONFIGURE_DEPENDS tests/*.cpp)
  endif()
  set(target ${arg_NAME}_tests)
  add_executable(${target} ${arg_SOURCES})
  target_compile_options(${target} PRIVATE -O0)
  target_link_libraries(${target} PRIVATE ${arg_LINKS} testing_main)
  _tamrel_output_to(${target} tests)
  if(arg_NEEDS)
    add_dependencies(${target} ${arg_NEEDS})
  endif()
  gtest_discover_tests(${target} TEST_PREFIX ${arg_NAME}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       NO_PRETTY_VALUES PROPERTIES LABELS ${arg_NAME} TIMEOUT 300)
  # Where the sites lie on a slower disk than this machine's, such as a file server, TAMREL_TEST_TIME_SCALE
  # (a whole number) gives each test so many times its limit, read when ctest runs.
  set(scaled ${CMAKE_CURRENT_BINARY_DIR}/${target}_scaled_timeouts.cmake)
  file(CONFIGURE OUTPUT ${scaled} @ONLY CONTENT [=[
if("$ENV{TAMREL_TEST_TIME_SCALE}" MATCHES "^[1-9][0-9]*$")
  math(EXPR timeout "300 * $ENV{TAMREL_TEST_TIME_SCALE}")
  foreach(test IN LISTS @target@_TESTS)
    set_tests_properties("${test}" PROPERTIES TIMEOUT ${timeout})
  endforeach()
endif()
]=])
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${scaled})
  # The whole binary in one process, in its own order and shuffled: what one test leaves behind, the next
  # one meets, as a user's next action would in a long-lived console or agent.
  add_test(NAME ${arg_NAME}.Whole.InOrder COMMAND ${target})
  add_test(NAME ${arg_NAME}.Whole.Shuffled COMMAND ${target} --gtest_shuffle --gtest_random_seed=1)
  set_tests_properties(${arg_NAME}.Whole.InOrder ${arg_NAME}.Whole.Shuffled PROPERTIES LABELS ${arg_NAME}
                       TIMEOUT 600)
endfunction()

# tamrel_test_support(<name> [LINKS ...] [PRIVATE_LINKS ...])
#
# What a folder lends to tests, benchmarks and fuzzers: the headers under testing/include/, and testing/*.cpp.
function(tamrel_test_support name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS;PRIVATE_LINKS")
  file(GLOB sources CONFIGURE_DEPENDS testing/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_compile_options(${name} PRIVATE -O0)
    target_include_directories(${name} PUBLIC testing/include PRIVATE .)
    target_link_libraries(${name} PUBLIC ${arg_LINKS} PRIVATE ${arg_PRIVATE_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE testing/include)
    target_link_libraries(${name} INTERFACE ${arg_LINKS})
  endif()
endfunction()

# tamrel_fixture(<name> PLUGIN|PROGRAM FILE <file name> SOURCES ... [LINKS ...])
#
# A module or program that only tests use. It is built into fixtures/, outside the installation.
function(tamrel_fixture name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PLUGIN;PROGRAM" "FILE" "SOURCES;LINKS")
  if(arg_PROGRAM)
    add_executable(${name} ${arg_SOURCES})
  else()
    add_library(${name} MODULE ${arg_SOURCES})
  endif()
  target_compile_options(${name} PRIVATE -O0)
  target_link_libraries(${name} PRIVATE ${arg_LINKS})
  set_target_properties(${name} PROPERTIES OUTPUT_NAME ${arg_FILE} PREFIX "" SUFFIX "")
  _tamrel_output_to(${name} fixtures)
endfunction()

# tamrel_bench(<area> [SOURCES ...] [LINKS ...] [NEEDS ...]): builds bench/*.cpp as `tamrel-bench <area>`.
function(tamrel_bench area)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS;NEEDS")
  if(NOT arg_SOURCES)
    file(GLOB arg_SOURCES CONFIGURE_DEPENDS bench/*.cpp)
  endif()
  set(target ${area}_bench)
  add_executable(${target} ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE ${arg_LINKS} bench_main)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${area})
  _tamrel_output_to(${target} bench)
  add_dependencies(${target} tamrel_bench ${arg_NEEDS})
  add_dependencies(benchmarks ${target})
  if(TAMREL_SANITIZE)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()

# tamrel_fuzzer(<name> SOURCES ... [LINKS ...] [NEEDS ...]): a target written with testing/fuzz.h.
#
# Without libFuzzer it is a test that runs the target's seeds and a few mutations of them.
function(tamrel_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS;NEEDS")
  set(target ${name}_fuzzer)
  add_executable(${target} ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE ${arg_LINKS} fuzz_main)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name})
  _tamrel_output_to(${target} fuzzers)
  if(arg_NEEDS)
    add_dependencies(${target} ${arg_NEEDS})
  endif()
  add_dependencies(fuzzers ${target})
  if(TAMREL_FUZZ)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME label)
    target_compile_options(${target} PRIVATE -O0)
    add_test(NAME ${label}.FuzzSeeds.${name} COMMAND ${target})
    set_tests_properties(${label}.FuzzSeeds.${name} PROPERTIES LABELS ${label} TIMEOUT 300)
  endif()
endfunction()

add_custom_target(product)
add_custom_target(benchmarks)
add_custom_target(fuzzers)
