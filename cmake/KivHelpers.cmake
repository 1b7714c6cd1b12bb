# Helpers that keep each directory's CMakeLists.txt a few lines long.
#
# Sources are found by globbing, so adding a file to a library or a test
# needs no edit of any list.

include_guard(GLOBAL)

# kiv_library(NAME [DIR dir] [RECURSE] [DEPS lib...] [PRIVATE_DEPS lib...]
#             [EXCLUDE regex...])
# One static library from the .cc and .c files of DIR (default: the current
# directory).
function(kiv_library name)
  cmake_parse_arguments(A "RECURSE" "DIR" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(A_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${A_DIR}/*.cc ${A_DIR}/*.c)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${A_DIR}/*.cc ${A_DIR}/*.c)
  endif()
  foreach(pattern IN LISTS A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT srcs)
    # Still a static library, so that a library can be named as a
    # dependency before it has sources.
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}-empty.cc)
    file(WRITE ${srcs} "// ${name} has no sources yet.\n")
  endif()
  add_library(${name} STATIC ${srcs})
  if(name MATCHES "^lib")
    set_target_properties(${name} PROPERTIES PREFIX "")
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
endfunction()

# kiv_test_code_options(TARGET)
# Test code is compiled at -O1: it runs briefly, and the optimiser's time
# on large test files would otherwise dominate the build.  A build that
# asks for no optimisation keeps it.
function(kiv_test_code_options target)
  target_compile_options(${target} PRIVATE
    $<$<NOT:$<CONFIG:Debug>>:-O1>)
endfunction()

# kiv_gtest(NAME [DIR dir] DEPS lib... [LABELS label...])
# One GoogleTest executable from the .cc files of DIR, each test case
# registered with CTest.  Tests run with the build's tests/ directory as
# working directory and KIV_BUILD_DIR / KIV_SOURCE_DIR in the environment.
function(kiv_gtest name)
  if(KIV_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "DIR" "DEPS;LABELS" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${A_DIR}/*.cc)
  if(NOT srcs)
    return()
  endif()
  find_package(GTest REQUIRED)
  add_executable(${name} ${srcs})
  # kiv_test_host (tests/support/) stands in for the debugger's top level,
  # which defines how warnings and errors are shown.
  target_link_libraries(${name} PRIVATE ${A_DEPS} $<TARGET_NAME_IF_EXISTS:kiv_test_host>
    GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    KIV_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KIV_BUILD_DIR="${CMAKE_BINARY_DIR}")
  kiv_test_code_options(${name})
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "unit;${A_LABELS}" TIMEOUT 300
    ENVIRONMENT "KIV_SOURCE_DIR=${CMAKE_SOURCE_DIR};KIV_BUILD_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# kiv_compile_fail_test(NAME SOURCE file ERROR regex VARIANTS macro...)
# A check that the compiler rejects a mistake: SOURCE must compile as it
# stands (NAME.compiles), and fail with a message matching ERROR when
# compiled with each -DMACRO of VARIANTS (NAME.MACRO), each of which adds
# one mistake.  For compile-time checks of tables and builders.
function(kiv_compile_fail_test name)
  if(KIV_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "SOURCE;ERROR" "VARIANTS" ${ARGN})
  set(cmd ${CMAKE_CXX_COMPILER} -std=c++17 -fsyntax-only
      -I${CMAKE_SOURCE_DIR} -I${CMAKE_BINARY_DIR} ${A_SOURCE})
  add_test(NAME ${name}.compiles COMMAND ${cmd})
  set_tests_properties(${name}.compiles PROPERTIES LABELS "unit;compile-fail")
  foreach(variant IN LISTS A_VARIANTS)
    add_test(NAME ${name}.${variant} COMMAND ${cmd} -D${variant})
    set_tests_properties(${name}.${variant} PROPERTIES
      LABELS "unit;compile-fail" PASS_REGULAR_EXPRESSION "${A_ERROR}")
  endforeach()
endfunction()

# kiv_fuzzer(NAME SOURCE file DEPS lib... [CORPUS dir])
# A libFuzzer target.  In a KIV_FUZZ build it is linked with libFuzzer and a
# CTest test runs it briefly over a copy of its seed corpus; in an ordinary
# build it is linked with a small driver that replays the corpus once, so
# every seed is also a regression test.
function(kiv_fuzzer name)
  cmake_parse_arguments(A "" "SOURCE;CORPUS" "DEPS" ${ARGN})
  if(NOT A_CORPUS)
    set(A_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  endif()
  if(KIV_FUZZ)
    add_executable(${name} ${A_SOURCE})
    target_link_libraries(${name} PRIVATE ${A_DEPS} $<TARGET_NAME_IF_EXISTS:kiv_test_host>)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(work ${CMAKE_CURRENT_BINARY_DIR}/corpus-work/${name})
    if(NOT DEFINED KIV_FUZZ_SECONDS)
      set(KIV_FUZZ_SECONDS 20)
    endif()
    add_test(NAME fuzz.${name}
      COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${name}> -DSEEDS=${A_CORPUS}
              -DWORK=${work} -DSECONDS=${KIV_FUZZ_SECONDS}
              -P ${CMAKE_SOURCE_DIR}/cmake/RunFuzzer.cmake)
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 600)
  else()
    add_executable(${name} ${A_SOURCE} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay-main.cc)
    target_link_libraries(${name} PRIVATE ${A_DEPS} $<TARGET_NAME_IF_EXISTS:kiv_test_host>)
    kiv_test_code_options(${name})
    add_test(NAME fuzz-replay.${name} COMMAND ${name} ${A_CORPUS})
    set_tests_properties(fuzz-replay.${name} PROPERTIES LABELS "fuzz-replay" TIMEOUT 300)
  endif()
endfunction()

find_package(Threads REQUIRED)
