# SPDX-License-Identifier: MIT
# The wexo package for other projects: exported targets with a config and
# version file for find_package, and a pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(WEXO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/wexo)
set(WEXO_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(EXPORT wexoTargets
  NAMESPACE wexo::
  DESTINATION ${WEXO_CMAKE_DIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/wexoConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/wexoConfig.cmake
  INSTALL_DESTINATION ${WEXO_CMAKE_DIR})
# Same major as the soname: 0.x releases stay source compatible with each other.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/wexoConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/wexoConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/wexoConfigVersion.cmake
  DESTINATION ${WEXO_CMAKE_DIR})

if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  message(FATAL_ERROR "wexo.pc needs CMAKE_INSTALL_LIBDIR and CMAKE_INSTALL_INCLUDEDIR relative to the prefix")
endif()
# A system package wants its real prefix: pkg-config drops -I/usr/include and
# -L of the system library directory only when spelled that way, and a sysroot
# is put in front of absolute paths only.
option(WEXO_PC_RELOCATABLE "wexo.pc finds the prefix from where it lies, not CMAKE_INSTALL_PREFIX" ON)
if(WEXO_PC_RELOCATABLE)
  file(RELATIVE_PATH WEXO_PC_TO_PREFIX /prefix/${WEXO_PC_DIR} /prefix)
  string(REGEX REPLACE "/$" "" WEXO_PC_TO_PREFIX "${WEXO_PC_TO_PREFIX}")
  set(WEXO_PC_PREFIX "\${pcfiledir}/${WEXO_PC_TO_PREFIX}")
else()
  set(WEXO_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/wexo.pc.in ${CMAKE_CURRENT_BINARY_DIR}/wexo.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/wexo.pc DESTINATION ${WEXO_PC_DIR})
