# SPDX-License-Identifier: MIT
# Every function that slider/wexo.h declares has its entry in wexo(3): an
# .SS line with its name under FUNCTIONS, its prototype there with the
# header's return type, and a description after it.
#   cmake -DHEADER=slider/wexo.h -DMANUAL=man/wexo.3 -P documented.cmake

file(READ ${HEADER} header)
# Comments name functions too; only declarations count.
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" header "${header}")
string(REGEX REPLACE "//[^\n]*" "" header "${header}")
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*[ \t\n*]+wexo[A-Za-z0-9_]*[ \t\n]*\\(" declarations
  "${header}")
if(NOT declarations)
  message(FATAL_ERROR "${HEADER}: no function declarations found")
endif()

file(READ ${MANUAL} manual)
string(FIND "${manual}" "\n.SH FUNCTIONS\n" functions_at)
if(functions_at LESS 0)
  message(FATAL_ERROR "${MANUAL}: no FUNCTIONS section")
endif()
string(SUBSTRING "${manual}" ${functions_at} -1 functions)
# The section ends at the next .SH.
string(SUBSTRING "${functions}" 1 -1 rest)
string(FIND "${rest}" "\n.SH " end)
if(end GREATER_EQUAL 0)
  math(EXPR end "${end} + 2")
  string(SUBSTRING "${functions}" 0 ${end} functions)
endif()

set(missing "")
set(checked "")
foreach(declaration IN LISTS declarations)
  string(REGEX MATCH "^([A-Za-z_][A-Za-z0-9_]*)[ \t\n*]+(wexo[A-Za-z0-9_]*)" _ "${declaration}")
  set(type ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  list(APPEND checked ${name})
  # From its .SS line to the next one, or to the section's end.
  string(FIND "${functions}" "\n.SS ${name}\n" at)
  if(at LESS 0)
    list(APPEND missing "${name} (no .SS ${name} entry under FUNCTIONS)")
    continue()
  endif()
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${functions}" ${at} -1 entry)
  string(SUBSTRING "${entry}" 1 -1 rest)
  string(FIND "${rest}" "\n.SS " end)
  if(end GREATER_EQUAL 0)
    math(EXPR end "${end} + 2")
    string(SUBSTRING "${entry}" 0 ${end} entry)
  endif()
  if(NOT entry MATCHES "\n\\.BI \"${type} \\*?${name}\\(")
    list(APPEND missing "${name} (its entry has no prototype \"${type} ${name}(...)\")")
    continue()
  endif()
  # Text after the prototype's .fi: what the function does.
  if(NOT entry MATCHES "\n\\.fi\n(\\.PP\n)?[^.\n][^\n]*")
    list(APPEND missing "${name} (its entry says nothing after the prototype)")
  endif()
endforeach()

if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "${HEADER} declares functions that ${MANUAL} does not document:\n  ${missing}\n"
    "Give each an .SS entry under FUNCTIONS: its name, its prototype, what it does and returns.")
endif()
list(LENGTH checked count)
message(STATUS "every one of the ${count} functions of ${HEADER} has its entry in ${MANUAL}")
