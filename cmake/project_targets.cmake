# One helper per kind of target, so that adding a library, a test, a benchmark or a fuzz target is
# one call.

set(PROJECT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wcast-qual -Wformat=2 -Wundef)
if(CIMREPORT_WERROR)
  list(APPEND PROJECT_WARNINGS -Werror)
endif()
if(CIMREPORT_SANITIZE)
  # The vptr check needs the typeinfo of every class it meets; TWriter's stays inside the plug-in.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Fuzz targets are libFuzzer programs under ASan and UBSan with clang and CIMREPORT_FUZZ=ON, else
# programs that replay their saved corpus.
option(CIMREPORT_FUZZ "Build the fuzz targets with libFuzzer, ASan and UBSan (clang only)" OFF)
set(FUZZ_WITH_LIBFUZZER OFF)
if(CIMREPORT_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(FUZZ_WITH_LIBFUZZER ON)
elseif(CIMREPORT_FUZZ)
  message(WARNING "CIMREPORT_FUZZ needs clang; the fuzz targets are built as corpus replayers")
endif()
set(FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)

function(project_target_defaults target)
  target_compile_options(${target} PRIVATE ${PROJECT_WARNINGS})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    POSITION_INDEPENDENT_CODE ON)
endfunction()

# project_library(NAME [SHARED|STATIC] SOURCES ... [LIBS ...])
function(project_library name kind)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} ${kind} ${ARG_SOURCES})
  project_target_defaults(${name})
  target_link_libraries(${name} PUBLIC host ${ARG_LIBS})
endfunction()

# project_executable(NAME SOURCES ... [LIBS ...])
function(project_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  project_target_defaults(${name})
  target_link_libraries(${name} PRIVATE host ${ARG_LIBS})
endfunction()

# project_test(NAME SOURCES ... [LIBS ...]): a GoogleTest program registered with CTest.
function(project_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  include(GoogleTest)
  project_executable(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    CIMREPORT_BIN_DIR="${PROJECT_BINARY_DIR}/bin"
    CIMREPORT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Test names are the names the cases give themselves, never a dump of the parameter's bytes.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/tests
    PROPERTIES ENVIRONMENT "CIMREPORT_BIN_DIR=${PROJECT_BINARY_DIR}/bin")
endfunction()

# project_benchmark(NAME SOURCES ... [LIBS ...]): a Google Benchmark program.
function(project_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  project_executable(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS} benchmark::benchmark)
  # Timed with the program's allocator, as the program runs.
  link_program_allocator(${name})
endfunction()

# project_fuzzer(NAME SOURCES ... [LIBS ...]): a fuzz target over corpus/NAME beside the calling
# CMakeLists.txt, replayed by CTest. Without libFuzzer the caller's corpus_replay_main.cpp drives it.
function(project_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  if(FUZZ_WITH_LIBFUZZER)
    project_executable(fuzz_${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer ${FUZZ_SANITIZERS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer ${FUZZ_SANITIZERS})
    # -runs=0 only replays; the corpus folder is not written to.
    set(replay fuzz_${name} -runs=0 ${corpus})
  else()
    project_executable(fuzz_${name} SOURCES ${ARG_SOURCES} corpus_replay_main.cpp LIBS ${ARG_LIBS})
    set(replay fuzz_${name} ${corpus})
  endif()
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  add_test(NAME fuzz_${name}_corpus COMMAND ${replay})
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt, but those named, so
# that a new folder of tests or of the platform needs no edit of its parent.
function(project_add_subfolders_except)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    get_filename_component(leaf ${child} NAME)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt AND NOT leaf IN_LIST ARGN)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
