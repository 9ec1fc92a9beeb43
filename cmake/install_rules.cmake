# What "cmake --install" and the package put where; the folders are set in install_layout.cmake.
install(CODE "set(CIMREPORT_BUILD_DIR [[${PROJECT_BINARY_DIR}]])")
install(SCRIPT cmake/install_manifest_owner.cmake)
set(CIMREPORT_PRIVATE_LIBRARIES nxacore report inventory text json)
set_target_properties(${CIMREPORT_PRIVATE_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(cimreport PROPERTIES INSTALL_RPATH "$ORIGIN/${CIMREPORT_PRIVATE_LIBDIR_FROM_BINDIR}")
install(TARGETS cimreport RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${CIMREPORT_PRIVATE_LIBRARIES} LIBRARY DESTINATION ${CIMREPORT_PRIVATE_LIBDIR} NAMELINK_SKIP)
# The manual page names the documents' folder of the prefix installed into, so it is written at
# install time.
install(CODE "set(CIMREPORT_MANUAL_SOURCE [[${PROJECT_SOURCE_DIR}/man/cimreport.1]])
set(CIMREPORT_MANUAL_DIR [[${CMAKE_INSTALL_MANDIR}/man1]])
set(CIMREPORT_DOC_DIR [[${CMAKE_INSTALL_DOCDIR}]])")
install(SCRIPT cmake/install_manual_page.cmake)
# bash-completion loads completions/<command> on first use of the command.
install(FILES completion/cimreport DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES README.md docs/namespace-format.md docs/report-definition.md docs/inventory-classes.md
              docs/report-records.md docs/fleet.md docs/inventory-changes.md docs/json-export.md
              examples/server.json
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
