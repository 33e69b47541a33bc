# Compares the dynamic symbols that LIB defines with the functions HEADER declares,
# and their number with COUNT.
file(READ "${HEADER}" header)
# Declarations start a line with QBX_EXPORT; the macro's own #define does not.
string(REGEX MATCHALL "\nQBX_EXPORT [^;(]*[ *]([A-Za-z_0-9]+)\\(" decls "${header}")
set(expected "")
foreach(d IN LISTS decls)
  string(REGEX REPLACE ".*[ *]([A-Za-z_0-9]+)\\($" "\\1" name "${d}")
  list(APPEND expected "${name}")
endforeach()
list(SORT expected)

execute_process(COMMAND ${NM} -D --defined-only --format=posix "${LIB}"
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
string(REPLACE "\n" ";" lines "${out}")
set(actual "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+) ([A-Za-z]) ")
    set(sym "${CMAKE_MATCH_1}")
    set(kind "${CMAKE_MATCH_2}")
    # Section start/end markers of the linker are not entry points.
    if(NOT kind MATCHES "^[AB]$" AND NOT sym MATCHES "^_(init|fini)$")
      list(APPEND actual "${sym}")
    endif()
  endif()
endforeach()
list(SORT actual)

if(NOT expected STREQUAL actual)
  message(FATAL_ERROR "exported symbols differ from the header\n  header:   ${expected}\n  library:  ${actual}")
endif()
list(LENGTH expected n)
# The surface is counted as well: an entry point added or dropped on purpose
# changes COUNT and the documents that give the number.
if(DEFINED COUNT AND NOT n EQUAL COUNT)
  message(FATAL_ERROR "the header declares ${n} entry points, ${COUNT} expected")
endif()
message(STATUS "${n} exported entry points match the header")
