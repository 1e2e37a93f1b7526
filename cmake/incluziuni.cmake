# The include fence's second half. Each layer's include path holds only its
# own folder and those below it (CMakeLists.txt), but a quoted include is
# looked for beside the including file first, so "../server/http.h" or
# "cabinet/../server/http.h" would reach a layer above through the source
# tree. This refuses every #include whose path has a ".." component.
#
#   cmake -DDIRS="dir;dir..." [-DSTAMP=file] -P cmake/incluziuni.cmake
#
# Looks at the C and C++ files under each folder of DIRS; names every bad
# include (file and line) and fails. With STAMP, touches it on success.
if(NOT DIRS)
  message(FATAL_ERROR "incluziuni.cmake: DIRS not given")
endif()
set(rele)
foreach(d ${DIRS})
  file(GLOB_RECURSE fisiere ${d}/*.cpp ${d}/*.cc ${d}/*.c ${d}/*.h ${d}/*.hpp ${d}/*.inc)
  foreach(f ${fisiere})
    # One list item a line: what would split a line into items or keep
    # lines together (";" and unmatched brackets) is taken out first.
    file(READ ${f} text)
    string(REGEX REPLACE "[][;]" "_" text "${text}")
    string(REPLACE "\n" ";" linii "${text}")
    set(nr 0)
    foreach(l IN LISTS linii)
      math(EXPR nr "${nr} + 1")
      if(l MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]")
        if(CMAKE_MATCH_1 MATCHES "(^|[/\\\\])\\.\\.([/\\\\]|$)")
          list(APPEND rele "${f}:${nr}: ${l}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(rele)
  list(JOIN rele "\n" text)
  message(FATAL_ERROR "an include may not name \"..\" (it would leave its layer's "
                      "folders):\n${text}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
