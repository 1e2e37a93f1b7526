# Shows that the include fence (cmake/incluziuni.cmake) fires: each bad
# sample, alone in a folder of its own, must fail the check and be named by
# its file and line; the good sample, includes that only look alike, must
# pass it.
#
#   cmake -DLUCRU=scratch-folder -P cmake/incluziuni_test.cmake
set(verificator ${CMAKE_CURRENT_LIST_DIR}/incluziuni.cmake)
file(REMOVE_RECURSE ${LUCRU})

# Each case: its file, and its text (the bad include on the last line).
set(fisier_sus cabinet/nume.cpp)
set(text_sus "#include \"../server/http.h\"")
set(fisier_prin_strat cabinet/nume.cpp)
set(text_prin_strat "#include \"cabinet/../server/http.h\"")
set(fisier_spatii documents/x.h)
set(text_spatii "int a[2]; // [\n  #  include   \"structure/../server/rute.h\"")
set(fisier_unghiular core/x.cpp)
set(text_unghiular "#include <../platform/intern.h>")
set(fisier_backslash desktop/x.cpp)
set(text_backslash "#include \"..\\\\server\\\\http.h\"")
set(fisier_la_capat server/x.cpp)
set(text_la_capat "#include \"server/..\"")
foreach(nume sus prin_strat spatii unghiular backslash la_capat)
  set(fisier ${fisier_${nume}})
  set(text "// a sample\n${text_${nume}}")
  file(WRITE ${LUCRU}/${nume}/${fisier} "${text}\n")
  string(REGEX MATCHALL "\n" linii "${text}")
  list(LENGTH linii n)
  math(EXPR linie "${n} + 1")
  execute_process(COMMAND ${CMAKE_COMMAND} -DDIRS=${LUCRU}/${nume} -P ${verificator}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "the fence let through ${nume}: ${text}")
  endif()
  if(NOT err MATCHES "${fisier}:${linie}:")
    message(FATAL_ERROR "the fence did not name ${fisier}:${linie} for ${nume}:\n${err}")
  endif()
endforeach()

file(WRITE ${LUCRU}/bune/server/x.cpp
  "#include \"server/http.h\"\n#include <cstdio>\n#include \"core/a..b.h\"\n"
  "// #include-like text in a comment: ../server/http.h\n"
  "const char* c = \"../x\";\n#define SUS \"..\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DDIRS=${LUCRU}/bune -P ${verificator}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the fence refused good includes:\n${err}")
endif()
file(REMOVE_RECURSE ${LUCRU})
