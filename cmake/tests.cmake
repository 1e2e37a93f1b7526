# The test suites ctest runs. The native build runs everything: the unit
# tests, the black-box API tests against ./olvi, the reliability tests, and,
# when the Windows build folder is given (OLVI_WIN_BUILD), the unit and API
# tests again under wine.
set(OLVI_WIN_BUILD "" CACHE PATH "Build folder of the Windows cross build")

if(WIN32)
  return()
endif()

find_program(PYTHON3 python3 REQUIRED)

# One ctest entry "<prefix>.<file>" per tests/<folder>/test_*.py, run with
# the given environment; extra arguments are further test properties.
function(olvi_python_tests prefix folder env timeout)
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/test_*.py)
  foreach(t ${files})
    get_filename_component(n ${t} NAME_WE)
    add_test(NAME ${prefix}.${n}
      COMMAND ${PYTHON3} -m unittest -v ${n}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/${folder})
    set_tests_properties(${prefix}.${n} PROPERTIES
      ENVIRONMENT "${env};PYTHONDONTWRITEBYTECODE=1" TIMEOUT ${timeout} ${ARGN})
  endforeach()
endfunction()

if(TARGET olvi_unit)
  add_test(NAME unit COMMAND olvi_unit)
endif()
# The include fence's check refuses each kind of climbing include.
add_test(NAME unit.incluziuni
  COMMAND ${CMAKE_COMMAND} -DLUCRU=${CMAKE_BINARY_DIR}/incluziuni-test
          -P ${CMAKE_SOURCE_DIR}/cmake/incluziuni_test.cmake)
olvi_python_tests(api api "OLVI_BIN=$<TARGET_FILE:olvi>" 600)
# Crash safety, the fault sweep, load and the gate against forged requests.
olvi_python_tests(rel reliability "OLVI_BIN=$<TARGET_FILE:olvi>" 900)
# The longest tests start first, so that a short machine does not wait
# for them at the end.
set_tests_properties(rel.test_faults PROPERTIES COST 500)

if(OLVI_WIN_BUILD)
  find_program(WINE wine REQUIRED)
  set(WINE_ENV "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix;WINEDEBUG=-all")
  add_test(NAME wine.prefix
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-prefix.sh ${CMAKE_BINARY_DIR}/wineprefix)
  set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP wineprefix TIMEOUT 300)
  add_test(NAME wine.unit COMMAND ${WINE} ${OLVI_WIN_BUILD}/olvi_unit.exe)
  set_tests_properties(wine.unit PROPERTIES ENVIRONMENT "${WINE_ENV}"
    FIXTURES_REQUIRED wineprefix TIMEOUT 600)
  olvi_python_tests(wine.api api
    "OLVI_BIN=${OLVI_WIN_BUILD}/olvi.exe;OLVI_WINE=${WINE};${WINE_ENV}" 900
    FIXTURES_REQUIRED wineprefix)
  # Their backups go onto wine's C:, one test at a time (so do the sweep's).
  set_tests_properties(wine.api.test_transfer wine.api.test_texte wine.api.test_nor PROPERTIES
    RESOURCE_LOCK wine_c_olvi_salvare)
  # The fault sweep, the crash test and the power cuts (a smaller sample)
  # against olvi.exe too; the gate and the load tests measure the Linux
  # server. Under wine the sweep takes 2.5 to 7
  # minutes, as busy as the machine is; the time limit leaves room.
  # OLVI_WINE_REL=OFF leaves them out.
  option(OLVI_WINE_REL "Run the fault sweep, the crash test and the power cuts under wine" ON)
endif()
if(OLVI_WIN_BUILD AND OLVI_WINE_REL)
  foreach(n test_faults test_crash test_pana)
    add_test(NAME wine.rel.${n} COMMAND ${PYTHON3} -m unittest -v ${n}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/reliability)
    set_tests_properties(wine.rel.${n} PROPERTIES
      ENVIRONMENT "OLVI_BIN=${OLVI_WIN_BUILD}/olvi.exe;OLVI_WINE=${WINE};${WINE_ENV};PYTHONDONTWRITEBYTECODE=1"
      TIMEOUT 1800 FIXTURES_REQUIRED wineprefix)
  endforeach()
  set_tests_properties(wine.rel.test_faults PROPERTIES
    RESOURCE_LOCK wine_c_olvi_salvare COST 1000)
endif()
