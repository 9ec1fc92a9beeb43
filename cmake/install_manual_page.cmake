# Run by "cmake --install" and by cpack: writes the manual page with the documents' folder of the
# prefix it is installed into (the page's source names /usr/share/doc/cimreport), compressed as
# Debian's pages are. The page is made in a temporary folder of its own, never in the build tree,
# where an install as root would leave a file its owner cannot replace.
# Set before: CIMREPORT_MANUAL_SOURCE, CIMREPORT_MANUAL_DIR and CIMREPORT_DOC_DIR (install folders,
# relative to the prefix unless absolute).
foreach(folder CIMREPORT_MANUAL_DIR CIMREPORT_DOC_DIR)
  if(NOT IS_ABSOLUTE "${${folder}}")
    set(${folder} "${CMAKE_INSTALL_PREFIX}/${${folder}}")
  endif()
endforeach()

file(READ "${CIMREPORT_MANUAL_SOURCE}" page)
string(REPLACE "/usr/share/doc/cimreport" "${CIMREPORT_DOC_DIR}" page "${page}")
execute_process(COMMAND mktemp -d OUTPUT_VARIABLE work OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot make a temporary folder for the manual page")
endif()
file(WRITE "${work}/cimreport.1" "${page}")
execute_process(COMMAND gzip -9n "${work}/cimreport.1" RESULT_VARIABLE failed)
if(NOT failed)
  file(INSTALL DESTINATION "${CIMREPORT_MANUAL_DIR}" TYPE FILE FILES "${work}/cimreport.1.gz")
endif()
file(REMOVE_RECURSE "${work}")
if(failed)
  message(FATAL_ERROR "cannot compress the manual page")
endif()
