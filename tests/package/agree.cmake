# SPDX-License-Identifier: MIT
# Files that must change together, checked without building anything:
#   cmake -DSOURCE_DIR=... -DPROJECT_VERSION=... -DCHECK=version|names -P agree.cmake
# version: debian/changelog's newest entry is of the project's version.
# names:   the library's exported names are the same in the version script,
#          the header, the Debian symbols file and the wexo(3) entries.

function(names_matching out file regex)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "${regex}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "${regex}" _ "${line}")
    list(APPEND names ${CMAKE_MATCH_1})
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(SORT names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

if(CHECK STREQUAL "version")
  file(STRINGS ${SOURCE_DIR}/debian/changelog top LIMIT_COUNT 1)
  # source (epoch:upstream-revision) distribution; urgency=...
  if(NOT top MATCHES "^tarsel \\(([0-9]+:)?([^ )]+)-[^- )]+\\) ")
    message(FATAL_ERROR "debian/changelog: cannot read the first line: ${top}")
  endif()
  if(NOT CMAKE_MATCH_2 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "debian/changelog is at ${CMAKE_MATCH_2}, CMakeLists.txt at "
      "${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}-1 at the top of debian/changelog")
  endif()
  message(STATUS "debian/changelog and CMakeLists.txt agree on ${PROJECT_VERSION}")
elseif(CHECK STREQUAL "names")
  names_matching(map cmake/wexo.map "^ *(wexo[A-Za-z0-9_]*) *;")
  names_matching(header slider/wexo.h "[ *](wexo[A-Za-z0-9_]*)\\(")
  names_matching(symbols debian/libwexo0.symbols "^ (wexo[A-Za-z0-9_]*)@Base ")
  names_matching(manual man/wexo.3 "^\\.SS (wexo[A-Za-z0-9_]*)$")
  if(NOT map)
    message(FATAL_ERROR "no names in cmake/wexo.map")
  endif()
  set(failed FALSE)
  foreach(where header symbols manual)
    if(NOT ${where} STREQUAL map)
      message(SEND_ERROR "cmake/wexo.map exports: ${map}\n  ${where} has: ${${where}}")
      set(failed TRUE)
    endif()
  endforeach()
  if(failed)
    message(FATAL_ERROR "a new function goes into cmake/wexo.map, slider/wexo.h, "
      "debian/libwexo0.symbols and an .SS entry of man/wexo.3")
  endif()
  message(STATUS "exported everywhere alike: ${map}")
else()
  message(FATAL_ERROR "CHECK must be version or names")
endif()
