# What "cmake --install" and the package put where; the folders are set in install_layout.cmake.
set(CIMREPORT_PRIVATE_LIBRARIES nxacore report inventory text)
set_target_properties(${CIMREPORT_PRIVATE_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(cimreport PROPERTIES INSTALL_RPATH "$ORIGIN/${CIMREPORT_PRIVATE_LIBDIR_FROM_BINDIR}")
install(TARGETS cimreport RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${CIMREPORT_PRIVATE_LIBRARIES} LIBRARY DESTINATION ${CIMREPORT_PRIVATE_LIBDIR} NAMELINK_SKIP)
# Manual pages are installed compressed, as Debian's are.
set(MANUAL_PAGE_GZ ${PROJECT_BINARY_DIR}/man/cimreport.1.gz)
add_custom_command(OUTPUT ${MANUAL_PAGE_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/man/cimreport.1 > ${MANUAL_PAGE_GZ}
  DEPENDS ${PROJECT_SOURCE_DIR}/man/cimreport.1
  COMMENT "gzip cimreport.1")
add_custom_target(manual_page ALL DEPENDS ${MANUAL_PAGE_GZ})
install(FILES ${MANUAL_PAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# bash-completion loads completions/<command> on first use of the command.
install(FILES completion/cimreport DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES README.md docs/namespace-format.md docs/report-definition.md docs/inventory-classes.md
              docs/report-records.md docs/fleet.md docs/inventory-changes.md examples/server.json
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
