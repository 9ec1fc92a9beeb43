# "cpack -G DEB" in the build folder makes cimreport_<version>_<arch>.deb of the installation.
set(CPACK_PACKAGE_NAME cimreport)
set(CPACK_PACKAGE_VENDOR "cimreport developers")
set(CPACK_PACKAGE_CONTACT "cimreport developers <cimreport@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hardware inventory report of a Linux machine as a text file")
set(CPACK_PACKAGE_INSTALL_DIRECTORY cimreport)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package carries no debug information; the build tree keeps it.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries' packages from dpkg-shlibdeps (libstdc++6, ...); the private libraries
# are found in the package itself. The name lists are data files, read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "pci.ids, usb.ids")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
include(CPack)
