# The program's allocator. The fleet report and the diff read, merge, write and let go of
# namespaces on several threads at once, and the C library's allocator makes a thread wait on
# the lock of another's arena whenever it frees what that thread made: with jemalloc the fleet
# report of 10,000 machines takes a quarter less time (bench/fleet_bench). It is linked into the
# program statically, so that the package and the extracted program need nothing more, and the
# plug-ins the program loads allocate through it too. The sanitizers bring allocators of their own.
include_guard(GLOBAL)

set(program_allocator_default ON)
if(CIMREPORT_SANITIZE)
  set(program_allocator_default OFF)
endif()
option(CIMREPORT_JEMALLOC "Link the program and the benchmarks that time it with jemalloc" ${program_allocator_default})

if(CIMREPORT_JEMALLOC)
  if(CIMREPORT_SANITIZE)
    message(FATAL_ERROR "CIMREPORT_JEMALLOC cannot go with the sanitizers, whose allocators check every block")
  endif()
  # The position-independent archive, as the program is built position-independent.
  find_library(JEMALLOC_PIC_LIBRARY NAMES jemalloc_pic)
  if(NOT JEMALLOC_PIC_LIBRARY)
    message(FATAL_ERROR "jemalloc is missing: scripts/deps.sh run installs libjemalloc-dev "
                        "(or configure with -DCIMREPORT_JEMALLOC=OFF for the C library's allocator)")
  endif()
  find_package(Threads REQUIRED)
endif()

# Links target, a program, with the program's allocator.
function(link_program_allocator target)
  if(CIMREPORT_JEMALLOC)
    target_link_libraries(${target} PRIVATE ${JEMALLOC_PIC_LIBRARY} Threads::Threads ${CMAKE_DL_LIBS} m)
  endif()
endfunction()
