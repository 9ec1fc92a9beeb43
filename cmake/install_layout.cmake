# Where an installation puts its files: the program in bin/, the plug-in and the three libraries
# it shares with the program in a private folder lib/cimreport/ (no other program links them),
# found through a RUNPATH relative to $ORIGIN, so that the installation can be moved whole.
set(CIMREPORT_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/cimreport)
file(RELATIVE_PATH CIMREPORT_PRIVATE_LIBDIR_FROM_BINDIR
     /${CMAKE_INSTALL_BINDIR} /${CIMREPORT_PRIVATE_LIBDIR})
