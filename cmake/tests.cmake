# The test suites ctest runs. The native build runs everything: the unit
# tests, the black-box API tests against ./olvi, and, when the Windows build
# folder is given (OLVI_WIN_BUILD), both again under wine.
set(OLVI_WIN_BUILD "" CACHE PATH "Build folder of the Windows cross build")

if(WIN32)
  return()
endif()

find_program(PYTHON3 python3 REQUIRED)
file(GLOB OLVI_API_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/api/test_*.py)

if(TARGET olvi_unit)
  add_test(NAME unit COMMAND olvi_unit)
endif()
foreach(t ${OLVI_API_TESTS})
  get_filename_component(n ${t} NAME_WE)
  add_test(NAME api.${n}
    COMMAND ${PYTHON3} -m unittest -v ${n}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/api)
  set_tests_properties(api.${n} PROPERTIES
    ENVIRONMENT "OLVI_BIN=$<TARGET_FILE:olvi>;PYTHONDONTWRITEBYTECODE=1"
    TIMEOUT 600)
endforeach()

# Crash safety, load and the gate against forged requests: native only.
file(GLOB OLVI_REL_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/reliability/test_*.py)
foreach(t ${OLVI_REL_TESTS})
  get_filename_component(n ${t} NAME_WE)
  add_test(NAME rel.${n}
    COMMAND ${PYTHON3} -m unittest -v ${n}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/reliability)
  set_tests_properties(rel.${n} PROPERTIES
    ENVIRONMENT "OLVI_BIN=$<TARGET_FILE:olvi>;PYTHONDONTWRITEBYTECODE=1"
    TIMEOUT 900)
endforeach()

if(OLVI_WIN_BUILD)
  find_program(WINE wine REQUIRED)
  set(WINE_ENV "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix;WINEDEBUG=-all")
  add_test(NAME wine.prefix
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-prefix.sh ${CMAKE_BINARY_DIR}/wineprefix)
  set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP wineprefix TIMEOUT 300)
  add_test(NAME wine.unit COMMAND ${WINE} ${OLVI_WIN_BUILD}/olvi_unit.exe)
  set_tests_properties(wine.unit PROPERTIES ENVIRONMENT "${WINE_ENV}"
    FIXTURES_REQUIRED wineprefix TIMEOUT 600)
  foreach(t ${OLVI_API_TESTS})
    get_filename_component(n ${t} NAME_WE)
    add_test(NAME wine.api.${n}
      COMMAND ${PYTHON3} -m unittest -v ${n}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/api)
    set_tests_properties(wine.api.${n} PROPERTIES
      ENVIRONMENT "OLVI_BIN=${OLVI_WIN_BUILD}/olvi.exe;OLVI_WINE=${WINE};${WINE_ENV};PYTHONDONTWRITEBYTECODE=1"
      FIXTURES_REQUIRED wineprefix TIMEOUT 900)
  endforeach()
endif()
