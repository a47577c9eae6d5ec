# SPDX-License-Identifier: MIT
# One .deb holding the program, the library, its header and package files.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarsel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tarsel developers")
set(CPACK_PACKAGE_CONTACT "Tarsel developers <tarsel-dev@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "OpenGL demo of turned squares, with the wexo slider toolkit")
# Lines under 80 columns: dpkg shows them as they are.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "tarsel opens one window with a slider that scrubs a four-panel scene of\n"
  "turned squares. The package also holds wexo, the slider toolkit it is built\n"
  "on: libwexo, its C header, a CMake package (find_package(wexo)) and a\n"
  "pkg-config file.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the libraries the binaries actually load (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A shlibs file and the ldconfig trigger, since the package ships libwexo.so.0.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

include(CPack)
