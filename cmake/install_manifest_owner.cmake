# Run first by "cmake --install": the install writes install_manifest.txt into the build tree at
# its end. Run as root ("sudo cmake --install"), it would leave a root-owned file there that the
# owner's next install or cpack cannot replace ("Error when generating package"). Made here and
# given to the build tree's owner, the file stays theirs when the install writes into it.
# Set before: CIMREPORT_BUILD_DIR.
execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
if(user STREQUAL "0")
  if(CMAKE_INSTALL_COMPONENT)
    set(manifest "${CIMREPORT_BUILD_DIR}/install_manifest_${CMAKE_INSTALL_COMPONENT}.txt")
  else()
    set(manifest "${CIMREPORT_BUILD_DIR}/install_manifest.txt")
  endif()
  file(TOUCH "${manifest}")
  execute_process(COMMAND chown --reference=${CIMREPORT_BUILD_DIR} "${manifest}")
endif()
