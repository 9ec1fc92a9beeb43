# Fails naming each top-level folder of the source tree that the README's Layout table leaves out.
#   cmake -DSOURCE_DIR=<tree> -P cmake/readme_layout_check.cmake
# Build folders (build*) and hidden ones are no part of the layout. platform/ is named by its two
# stand-ins.
cmake_minimum_required(VERSION 3.25)
file(READ ${SOURCE_DIR}/README.md readme)
string(FIND "${readme}" "## Layout" start)
string(SUBSTRING "${readme}" ${start} -1 layout)
file(GLOB children LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(missing "")
foreach(child IN LISTS children)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${child} OR child MATCHES "^(build|\\.)")
    continue()
  endif()
  string(FIND "${layout}" "`${child}/" at)
  if(at EQUAL -1)
    list(APPEND missing ${child})
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " text)
  message(FATAL_ERROR "top-level folders that the README's Layout table does not name: ${text}")
endif()
